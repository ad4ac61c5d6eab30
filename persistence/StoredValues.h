// The game's only way to the preference storage: named values stored encrypted (writeEnc /
// readEnc…, used for every game key) or as plain text (Write / Read…). Reached through a game,
// whose storage (game.prefs()) and cipher secrets it uses:
//
//     StoredValues::of(game()).writeEnc(prefkey::User_Coin, coins);
//     StoredValues values(game());   // several in a row
//
// Single-value writes save the storage at once, map writes save once after the last key and
// removals never save (they reach the disk with the next save).
//
// A stored value that cannot be decoded (damaged Base64 or ciphertext) reads as missing: the
// caller gets its default, and a warning naming the key (never the value) is logged once per key.
// The low-level SaveCipher::decrypt and fromBase64 still raise CipherError.
#pragma once

#include "engine/Math.h"
#include "persistence/Keys.h"
#include "persistence/SaveCipher.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <string>

namespace eng {
class Game;
class IPrefStorage;
} // namespace eng

class StoredValues {
  public:
    explicit StoredValues(eng::Game& game) : game_(&game) {}
    // The stored values of `game`.
    static StoredValues of(eng::Game& game) { return StoredValues(game); }

    // ---- encrypted family ----
    // Empty value: removeField(fieldName) instead.
    void writeEnc(const std::string& fieldName, const std::string& value);
    void writeEnc(const std::string& fieldName, const char* value) {
        writeEnc(fieldName, std::string(value ? value : ""));
    }
    // Throws std::invalid_argument for an empty array.
    void writeEnc(const std::string& fieldName, const Bytes& value);
    // Entries with an empty value are removed; the rest are written with one save.
    void writeEnc(const std::map<std::string, std::string>& fields);
    // Throws std::invalid_argument for an empty value (keys before it are set, not saved).
    void writeEnc(const std::map<std::string, Bytes>& fields);
    void writeEnc(const std::string& fieldName, int value);
    void writeEnc(const std::string& fieldName, std::int64_t value);
    void writeEnc(const std::string& fieldName, float value);
    // "V1_", "V2_", "V3_" + fieldName, one save.
    void writeEnc(const std::string& fieldName, const eng::Vec3& value);
    // There is no boolean or double writer: booleans are written as the texts "true"/"false",
    // and a double must be made a float on purpose.
    void writeEnc(const std::string& fieldName, bool value) = delete;
    void writeEnc(const std::string& fieldName, double value) = delete;

    // Key absent (or undecodable): no bytes.
    Bytes readEncBytes(const std::string& fieldName);
    // Key absent (or undecodable): "".
    std::string readEncString(const std::string& fieldName);
    int readEncInt(const std::string& fieldName, int defaultValue);
    std::int64_t readEncLong(const std::string& fieldName, std::int64_t defaultValue);
    float readEncFloat(const std::string& fieldName, float defaultValue);
    bool readEncBool(const std::string& fieldName, bool defaultValue);
    // (0, 0, 0) unless all three components are present.
    eng::Vec3 readEncVector3(const std::string& fieldName);

    // ---- plain family ----
    void write(const std::string& fieldName, const std::string& value);
    void write(const std::string& fieldName, const char* value) {
        write(fieldName, std::string(value ? value : ""));
    }
    void write(const std::map<std::string, std::string>& fields);
    void write(const std::string& fieldName, int value);
    void write(const std::string& fieldName, float value);
    void write(const std::string& fieldName, const eng::Vec3& value);
    void write(const std::string& fieldName, bool value) = delete;
    void write(const std::string& fieldName, double value) = delete;

    std::string readString(const std::string& fieldName);
    int readInt(const std::string& fieldName, int defaultValue);
    float readFloat(const std::string& fieldName, float defaultValue);
    eng::Vec3 readVector3(const std::string& fieldName);

    // ---- removal (never saves) ----
    // Deletes fieldName if it exists; otherwise its combined keys "V1_" … "V4_", "T2DW_", "T2DH_".
    void removeField(const std::string& fieldName);
    void removeComboField(const std::string& fieldName);
    void removeAllFields();

    // ---- catalogue keys (persistence/Keys.h): the typed operation with the key's default ----
    int readEnc(const IntKey& key) { return readEncInt(std::string(key.name), key.def); }
    std::int64_t readEnc(const LongKey& key) { return readEncLong(std::string(key.name), key.def); }
    float readEnc(const FloatKey& key) { return readEncFloat(std::string(key.name), key.def); }
    bool readEnc(const BoolKey& key) { return readEncBool(std::string(key.name), key.def); }

    // Integer keys take any integer (Battle_FinishTime is cleared with the integer 0), float keys
    // a float or an integer, boolean keys a bool (written as "true"/"false").
    template <class V>
    requires(std::integral<V> && !std::same_as<V, bool>) void writeEnc(const IntKey& key, V value) {
        writeEnc(std::string(key.name), static_cast<int>(value));
    }
    template <class V>
    requires(std::integral<V> && !std::same_as<V, bool>) void writeEnc(const LongKey& key, V value) {
        writeEnc(std::string(key.name), static_cast<std::int64_t>(value));
    }
    template <class V>
    requires((std::integral<V> && !std::same_as<V, bool>) ||
             std::same_as<V, float>) void writeEnc(const FloatKey& key, V value) {
        writeEnc(std::string(key.name), static_cast<float>(value));
    }
    template <class V>
    requires std::same_as<V, bool>
    void writeEnc(const BoolKey& key, V value) {
        writeEnc(std::string(key.name), std::string(value ? "true" : "false"));
    }

    static constexpr const char* kComboPrefixes[] = {"V1_", "V2_", "V3_", "V4_", "T2DW_", "T2DH_"};

  private:
    eng::IPrefStorage& storage() const;
    std::string decodeOrMissing(const std::string& fieldName, const std::string& stored, Bytes* bytes);
    eng::Game* game_;
};
