#include "persistence/ZDatabase.h"

#include "engine/Game.h"
#include "persistence/ZConversionExtensions.h"

#include <set>
#include <stdexcept>

namespace {

eng::IPrefStorage& storage() {
    return eng::currentGame().prefs();
}

// Keys whose damaged value has been reported in this game (each is reported once).
struct DamagedKeysReported {
    std::set<std::string> keys;
};

void reportDamaged(const std::string& fieldName, const char* problem) {
    eng::Game& g = eng::currentGame();
    auto* reported = g.object<DamagedKeysReported>();
    if (!reported) reported = &g.setObject(std::make_shared<DamagedKeysReported>());
    if (reported->keys.insert(fieldName).second)
        g.log().warning("ZDatabase: stored value of \"" + fieldName + "\" cannot be decoded (" + problem +
                        "); it is read as missing");
}

std::string comboKey(const char* prefix, const std::string& name) {
    return std::string(prefix) + name; // "{0}{1}"
}

std::map<std::string, std::string> vectorFields(const std::string& fieldName, const eng::Vec3& v) {
    return {{comboKey("V1_", fieldName), ZConversionExtensions::FloatText(v.x)},
            {comboKey("V2_", fieldName), ZConversionExtensions::FloatText(v.y)},
            {comboKey("V3_", fieldName), ZConversionExtensions::FloatText(v.z)}};
}

eng::Vec3 vectorFrom(const std::string& x, const std::string& y, const std::string& z) {
    if (x.empty() || y.empty() || z.empty()) return {0, 0, 0};
    return {ZConversionExtensions::ToFloat(x, 0), ZConversionExtensions::ToFloat(y, 0),
            ZConversionExtensions::ToFloat(z, 0)};
}

} // namespace

// ---- encrypted family ------------------------------------------------------------------------

void ZDatabase::WriteEnc(const std::string& fieldName, const std::string& value) {
    if (value.empty()) {
        RemoveField(fieldName);
        return;
    }
    WriteEnc(fieldName, ZCryptoExtensions::StringToBytes(value));
}

void ZDatabase::WriteEnc(const std::string& fieldName, const Bytes& value) {
    if (value.empty()) throw std::invalid_argument("WriteEnc: no bytes to store under \"" + fieldName + "\"");
    eng::IPrefStorage& s = storage();
    s.set(fieldName, ZCryptoExtensions::ToBase64(ZCryptoExtensions::EncryptWithAES(value)));
    s.save();
}

void ZDatabase::WriteEnc(const std::map<std::string, std::string>& fields) {
    if (fields.empty()) return;
    std::map<std::string, Bytes> bytes;
    for (auto& [key, value] : fields) {
        if (value.empty())
            RemoveField(key);
        else
            bytes.emplace(key, ZCryptoExtensions::StringToBytes(value));
    }
    WriteEnc(bytes);
}

void ZDatabase::WriteEnc(const std::map<std::string, Bytes>& fields) {
    if (fields.empty()) return;
    eng::IPrefStorage& s = storage();
    for (auto& [key, value] : fields) {
        if (value.empty()) throw std::invalid_argument("WriteEnc: no bytes to store under \"" + key + "\"");
        s.set(key, ZCryptoExtensions::ToBase64(ZCryptoExtensions::EncryptWithAES(value)));
    }
    s.save();
}

void ZDatabase::WriteEnc(const std::string& fieldName, int value) {
    WriteEnc(fieldName, ZConversionExtensions::IntText(value));
}

void ZDatabase::WriteEnc(const std::string& fieldName, std::int64_t value) {
    WriteEnc(fieldName, ZConversionExtensions::IntText(value));
}

void ZDatabase::WriteEnc(const std::string& fieldName, float value) {
    WriteEnc(fieldName, ZConversionExtensions::FloatText(value));
}

void ZDatabase::WriteEnc(const std::string& fieldName, const eng::Vec3& value) {
    WriteEnc(vectorFields(fieldName, value));
}

std::string ZDatabase::decodeOrMissing(const std::string& fieldName, const std::string& stored,
                                       Bytes* bytes) {
    try {
        Bytes plain = ZCryptoExtensions::DecryptWithAES(ZCryptoExtensions::FromBase64(stored));
        if (bytes) {
            *bytes = std::move(plain);
            return {};
        }
        return ZCryptoExtensions::BytesToString(plain);
    } catch (const CipherError& e) {
        reportDamaged(fieldName, e.what());
        return {};
    }
}

Bytes ZDatabase::ReadEncBytes(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    if (!s.has(fieldName)) return {};
    Bytes out;
    decodeOrMissing(fieldName, s.get(fieldName), &out);
    return out;
}

std::string ZDatabase::ReadEncString(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    if (!s.has(fieldName)) return "";
    return decodeOrMissing(fieldName, s.get(fieldName), nullptr);
}

int ZDatabase::ReadEncInt(const std::string& fieldName, int defaultValue) {
    return ZConversionExtensions::ToInt(ReadEncString(fieldName), defaultValue);
}

std::int64_t ZDatabase::ReadEncLong(const std::string& fieldName, std::int64_t defaultValue) {
    return ZConversionExtensions::ToLong(ReadEncString(fieldName), defaultValue);
}

float ZDatabase::ReadEncFloat(const std::string& fieldName, float defaultValue) {
    return ZConversionExtensions::ToFloat(ReadEncString(fieldName), defaultValue);
}

bool ZDatabase::ReadEncBool(const std::string& fieldName, bool defaultValue) {
    return ZConversionExtensions::ToBool(ReadEncString(fieldName), defaultValue);
}

eng::Vec3 ZDatabase::ReadEncVector3(const std::string& fieldName) {
    return vectorFrom(ReadEncString(comboKey("V1_", fieldName)), ReadEncString(comboKey("V2_", fieldName)),
                      ReadEncString(comboKey("V3_", fieldName)));
}

// ---- plain family ----------------------------------------------------------------------------

void ZDatabase::Write(const std::string& fieldName, const std::string& value) {
    if (value.empty()) {
        RemoveField(fieldName);
        return;
    }
    eng::IPrefStorage& s = storage();
    s.set(fieldName, value);
    s.save();
}

void ZDatabase::Write(const std::map<std::string, std::string>& fields) {
    if (fields.empty()) return;
    eng::IPrefStorage& s = storage();
    for (auto& [key, value] : fields) {
        if (value.empty())
            RemoveField(key);
        else
            s.set(key, value);
    }
    s.save();
}

void ZDatabase::Write(const std::string& fieldName, int value) {
    Write(fieldName, ZConversionExtensions::IntText(value));
}

void ZDatabase::Write(const std::string& fieldName, float value) {
    Write(fieldName, ZConversionExtensions::FloatText(value));
}

void ZDatabase::Write(const std::string& fieldName, const eng::Vec3& value) {
    Write(vectorFields(fieldName, value));
}

std::string ZDatabase::ReadString(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    return s.has(fieldName) ? s.get(fieldName) : "";
}

int ZDatabase::ReadInt(const std::string& fieldName, int defaultValue) {
    return ZConversionExtensions::ToInt(ReadString(fieldName), defaultValue);
}

float ZDatabase::ReadFloat(const std::string& fieldName, float defaultValue) {
    return ZConversionExtensions::ToFloat(ReadString(fieldName), defaultValue);
}

eng::Vec3 ZDatabase::ReadVector3(const std::string& fieldName) {
    return vectorFrom(ReadString(comboKey("V1_", fieldName)), ReadString(comboKey("V2_", fieldName)),
                      ReadString(comboKey("V3_", fieldName)));
}

// ---- removal ---------------------------------------------------------------------------------

void ZDatabase::RemoveField(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    if (s.has(fieldName)) {
        s.remove(fieldName);
        return;
    }
    for (const char* prefix : kComboPrefixes)
        RemoveComboField(comboKey(prefix, fieldName));
}

void ZDatabase::RemoveComboField(const std::string& fieldName) {
    eng::IPrefStorage& s = storage();
    if (s.has(fieldName)) s.remove(fieldName);
}

void ZDatabase::RemoveAllFields() {
    storage().removeAll();
}
