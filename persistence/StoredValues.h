// The game's only way to the preference storage: named values stored encrypted (writeEnc /
// readEnc…, used for every game key) or as plain text (Write / Read…). Works on the current
// game's storage (eng::currentGame().prefs()).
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

class StoredValues {
  public:
    // ---- encrypted family ----
    // Empty value: removeField(fieldName) instead.
    static void writeEnc(const std::string& fieldName, const std::string& value);
    static void writeEnc(const std::string& fieldName, const char* value) {
        writeEnc(fieldName, std::string(value ? value : ""));
    }
    // Throws std::invalid_argument for an empty array.
    static void writeEnc(const std::string& fieldName, const Bytes& value);
    // Entries with an empty value are removed; the rest are written with one save.
    static void writeEnc(const std::map<std::string, std::string>& fields);
    // Throws std::invalid_argument for an empty value (keys before it are set, not saved).
    static void writeEnc(const std::map<std::string, Bytes>& fields);
    static void writeEnc(const std::string& fieldName, int value);
    static void writeEnc(const std::string& fieldName, std::int64_t value);
    static void writeEnc(const std::string& fieldName, float value);
    // "V1_", "V2_", "V3_" + fieldName, one save.
    static void writeEnc(const std::string& fieldName, const eng::Vec3& value);
    // There is no boolean or double writer: booleans are written as the texts "true"/"false",
    // and a double must be made a float on purpose.
    static void writeEnc(const std::string& fieldName, bool value) = delete;
    static void writeEnc(const std::string& fieldName, double value) = delete;

    // Key absent (or undecodable): no bytes.
    static Bytes readEncBytes(const std::string& fieldName);
    // Key absent (or undecodable): "".
    static std::string readEncString(const std::string& fieldName);
    static int readEncInt(const std::string& fieldName, int defaultValue);
    static std::int64_t readEncLong(const std::string& fieldName, std::int64_t defaultValue);
    static float readEncFloat(const std::string& fieldName, float defaultValue);
    static bool readEncBool(const std::string& fieldName, bool defaultValue);
    // (0, 0, 0) unless all three components are present.
    static eng::Vec3 readEncVector3(const std::string& fieldName);

    // ---- plain family ----
    static void write(const std::string& fieldName, const std::string& value);
    static void write(const std::string& fieldName, const char* value) {
        write(fieldName, std::string(value ? value : ""));
    }
    static void write(const std::map<std::string, std::string>& fields);
    static void write(const std::string& fieldName, int value);
    static void write(const std::string& fieldName, float value);
    static void write(const std::string& fieldName, const eng::Vec3& value);
    static void write(const std::string& fieldName, bool value) = delete;
    static void write(const std::string& fieldName, double value) = delete;

    static std::string readString(const std::string& fieldName);
    static int readInt(const std::string& fieldName, int defaultValue);
    static float readFloat(const std::string& fieldName, float defaultValue);
    static eng::Vec3 readVector3(const std::string& fieldName);

    // ---- removal (never saves) ----
    // Deletes fieldName if it exists; otherwise its combined keys "V1_" … "V4_", "T2DW_", "T2DH_".
    static void removeField(const std::string& fieldName);
    static void removeComboField(const std::string& fieldName);
    static void removeAllFields();

    // ---- catalogue keys (persistence/Keys.h): the typed operation with the key's default ----
    static int readEnc(const IntKey& key) { return readEncInt(std::string(key.name), key.def); }
    static std::int64_t readEnc(const LongKey& key) { return readEncLong(std::string(key.name), key.def); }
    static float readEnc(const FloatKey& key) { return readEncFloat(std::string(key.name), key.def); }
    static bool readEnc(const BoolKey& key) { return readEncBool(std::string(key.name), key.def); }

    // Integer keys take any integer (Battle_FinishTime is cleared with the integer 0), float keys
    // a float or an integer, boolean keys a bool (written as "true"/"false").
    template <class V>
    requires(std::integral<V> && !std::same_as<V, bool>) static void writeEnc(const IntKey& key, V value) {
        writeEnc(std::string(key.name), static_cast<int>(value));
    }
    template <class V>
    requires(std::integral<V> && !std::same_as<V, bool>) static void writeEnc(const LongKey& key, V value) {
        writeEnc(std::string(key.name), static_cast<std::int64_t>(value));
    }
    template <class V>
    requires((std::integral<V> && !std::same_as<V, bool>) ||
             std::same_as<V, float>) static void writeEnc(const FloatKey& key, V value) {
        writeEnc(std::string(key.name), static_cast<float>(value));
    }
    template <class V>
    requires std::same_as<V, bool>
    static void writeEnc(const BoolKey& key, V value) {
        writeEnc(std::string(key.name), std::string(value ? "true" : "false"));
    }

    static constexpr const char* kComboPrefixes[] = {"V1_", "V2_", "V3_", "V4_", "T2DW_", "T2DH_"};

  private:
    static std::string decodeOrMissing(const std::string& fieldName, const std::string& stored, Bytes* bytes);
};
