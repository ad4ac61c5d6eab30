/*
 * Turns typed values into stored texts and back. Numbers, vectors and strings become text first;
 * the encrypted family then runs text to bytes, cipher and Base64, while the plain family stores
 * the text itself. Reads go the opposite way, and an empty string stands for a missing value until
 * the typed reader applies its default. Both families share one set of keys in the game's storage,
 * so a write by one replaces what the other left under that key.
 */
#include "persistence/StoredValues.h"

#include "engine/Game.h"
#include "persistence/TextConversion.h"

#include <set>
#include <stdexcept>

namespace {

// Keys whose damaged value has been reported in this game (each is reported once).
struct DamagedKeysReported {
    // Kept as an object of the game, so the short-lived StoredValues instances of one game share
    // it and another game starts with an empty set.
    std::set<std::string> keys;
};

void reportDamaged(eng::Game& g, const std::string& fieldName, const char* problem) {
    auto* reported = g.object<DamagedKeysReported>();
    if (!reported) reported = &g.setObject(std::make_shared<DamagedKeysReported>());
    // insert().second is true only when the name was not in the set, which limits the warning to
    // the first failed read.
    if (reported->keys.insert(fieldName).second)
        g.log().warning("ZDatabase: stored value of \"" + fieldName + "\" cannot be decoded (" + problem +
                        "); it is read as missing");
}

std::string comboKey(const char* prefix, const std::string& name) {
    return std::string(prefix) + name; // "{0}{1}"
}

// A vector named "Pos" becomes three entries, V1_Pos, V2_Pos and V3_Pos. vectorFrom and the vector
// readers rely on the same prefixes and order.
std::map<std::string, std::string> vectorFields(const std::string& fieldName, const eng::Vec3& v) {
    return {{comboKey("V1_", fieldName), TextConversion::floatText(v.x)},
            {comboKey("V2_", fieldName), TextConversion::floatText(v.y)},
            {comboKey("V3_", fieldName), TextConversion::floatText(v.z)}};
}

eng::Vec3 vectorFrom(const std::string& x, const std::string& y, const std::string& z) {
    // One missing component discards the other two, so a half-stored vector never yields a mixed
    // position.
    if (x.empty() || y.empty() || z.empty()) return {0, 0, 0};
    return {TextConversion::toFloat(x, 0), TextConversion::toFloat(y, 0), TextConversion::toFloat(z, 0)};
}

} // namespace

eng::IPrefStorage& StoredValues::storage() const {
    return game_->prefs();
}

// ---- encrypted family ------------------------------------------------------------------------

void StoredValues::writeEnc(const std::string& fieldName, const std::string& value) {
    // An empty text would read back the same as a missing key, so it is removed instead of stored.
    // This path returns without a save.
    if (value.empty()) {
        removeField(fieldName);
        return;
    }
    writeEnc(fieldName, Utf8Text::toBytes(value));
}

void StoredValues::writeEnc(const std::string& fieldName, const Bytes& value) {
    if (value.empty()) throw std::invalid_argument("WriteEnc: no bytes to store under \"" + fieldName + "\"");
    eng::IPrefStorage& s = storage();
    s.set(fieldName, Base64::encode(SaveCipher::encrypt(value, SaveCipher::of(*game_))));
    s.save();
}

void StoredValues::writeEnc(const std::map<std::string, std::string>& fields) {
    if (fields.empty()) return;
    std::map<std::string, Bytes> bytes;
    for (auto& [key, value] : fields) {
        // For {a: "1", b: ""}, b is removed here and a goes on to the byte overload, whose single
        // save also covers the removal. If all values are empty, that overload receives an empty
        // map and returns without saving.
        if (value.empty())
            removeField(key);
        else
            bytes.emplace(key, Utf8Text::toBytes(value));
    }
    writeEnc(bytes);
}

void StoredValues::writeEnc(const std::map<std::string, Bytes>& fields) {
    if (fields.empty()) return;
    eng::IPrefStorage& s = storage();
    for (auto& [key, value] : fields) {
        if (value.empty()) throw std::invalid_argument("WriteEnc: no bytes to store under \"" + key + "\"");
        s.set(key, Base64::encode(SaveCipher::encrypt(value, SaveCipher::of(*game_))));
    }
    // Saving after the loop puts the whole map into one save instead of one per key.
    s.save();
}

void StoredValues::writeEnc(const std::string& fieldName, int value) {
    writeEnc(fieldName, TextConversion::intText(value));
}

void StoredValues::writeEnc(const std::string& fieldName, std::int64_t value) {
    writeEnc(fieldName, TextConversion::intText(value));
}

void StoredValues::writeEnc(const std::string& fieldName, float value) {
    writeEnc(fieldName, TextConversion::floatText(value));
}

void StoredValues::writeEnc(const std::string& fieldName, const eng::Vec3& value) {
    writeEnc(vectorFields(fieldName, value));
}

// Has two ways out: with `bytes` set, the plain bytes go there and the returned text is empty;
// with null, the text is returned. On a CipherError `bytes` is left untouched, so readEncBytes
// returns its empty array. The damaged text stays in storage.
std::string StoredValues::decodeOrMissing(const std::string& fieldName, const std::string& stored,
                                          Bytes* bytes) {
    try {
        Bytes plain = SaveCipher::decrypt(Base64::decode(stored), SaveCipher::of(*game_));
        if (bytes) {
            *bytes = std::move(plain);
            return {};
        }
        return Utf8Text::fromBytes(plain);
    } catch (const CipherError& e) {
        reportDamaged(*game_, fieldName, e.what());
        return {};
    }
}

Bytes StoredValues::readEncBytes(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    // Keeps an absent key away from the decoder, so it is not reported as damaged.
    if (!s.has(fieldName)) return {};
    Bytes out;
    decodeOrMissing(fieldName, s.get(fieldName), &out);
    return out;
}

std::string StoredValues::readEncString(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    if (!s.has(fieldName)) return "";
    return decodeOrMissing(fieldName, s.get(fieldName), nullptr);
}

int StoredValues::readEncInt(const std::string& fieldName, int defaultValue) {
    // Absent and undecodable both arrive here as "", so the caller cannot tell them apart from the
    // default it gets.
    return TextConversion::toInt(readEncString(fieldName), defaultValue);
}

std::int64_t StoredValues::readEncLong(const std::string& fieldName, std::int64_t defaultValue) {
    return TextConversion::toLong(readEncString(fieldName), defaultValue);
}

float StoredValues::readEncFloat(const std::string& fieldName, float defaultValue) {
    return TextConversion::toFloat(readEncString(fieldName), defaultValue);
}

bool StoredValues::readEncBool(const std::string& fieldName, bool defaultValue) {
    return TextConversion::toBool(readEncString(fieldName), defaultValue);
}

eng::Vec3 StoredValues::readEncVector3(const std::string& fieldName) {
    // Each component is decoded on its own; a damaged one is reported under its prefixed key, such
    // as V2_Pos, and turns the whole vector into zeros.
    return vectorFrom(readEncString(comboKey("V1_", fieldName)), readEncString(comboKey("V2_", fieldName)),
                      readEncString(comboKey("V3_", fieldName)));
}

// ---- plain family ----------------------------------------------------------------------------

void StoredValues::write(const std::string& fieldName, const std::string& value) {
    if (value.empty()) {
        removeField(fieldName);
        return;
    }
    eng::IPrefStorage& s = storage();
    s.set(fieldName, value);
    s.save();
}

void StoredValues::write(const std::map<std::string, std::string>& fields) {
    if (fields.empty()) return;
    eng::IPrefStorage& s = storage();
    for (auto& [key, value] : fields) {
        if (value.empty())
            removeField(key);
        else
            s.set(key, value);
    }
    // Runs even when the map held only empty values, so here the removals are saved too, unlike in
    // the encrypted map write.
    s.save();
}

void StoredValues::write(const std::string& fieldName, int value) {
    write(fieldName, TextConversion::intText(value));
}

void StoredValues::write(const std::string& fieldName, float value) {
    write(fieldName, TextConversion::floatText(value));
}

void StoredValues::write(const std::string& fieldName, const eng::Vec3& value) {
    write(vectorFields(fieldName, value));
}

std::string StoredValues::readString(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    // Returns the text as stored: for a key written by writeEnc this is the Base64 ciphertext, not
    // the value.
    return s.has(fieldName) ? s.get(fieldName) : "";
}

int StoredValues::readInt(const std::string& fieldName, int defaultValue) {
    return TextConversion::toInt(readString(fieldName), defaultValue);
}

float StoredValues::readFloat(const std::string& fieldName, float defaultValue) {
    return TextConversion::toFloat(readString(fieldName), defaultValue);
}

eng::Vec3 StoredValues::readVector3(const std::string& fieldName) {
    return vectorFrom(readString(comboKey("V1_", fieldName)), readString(comboKey("V2_", fieldName)),
                      readString(comboKey("V3_", fieldName)));
}

// ---- removal ---------------------------------------------------------------------------------

void StoredValues::removeField(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    // The exact key wins. If both "Pos" and "V1_Pos" exist, the first call deletes only "Pos" and
    // a second one is needed for the components. Writing an empty string comes through here as
    // well, so on an absent "Pos" it deletes a stored vector of that name.
    if (s.has(fieldName)) {
        s.remove(fieldName);
        return;
    }
    for (const char* prefix : kComboPrefixes)
        removeComboField(comboKey(prefix, fieldName));
}

void StoredValues::removeComboField(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    // Takes the full key and tries no prefixes, so removing one component leaves its siblings, and
    // the vector then reads as zeros.
    if (s.has(fieldName)) s.remove(fieldName);
}

void StoredValues::removeAllFields() {
    // Clears the whole storage of the game, including keys that were not written through this
    // class.
    storage().removeAll();
}
