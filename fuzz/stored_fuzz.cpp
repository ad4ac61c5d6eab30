// The stored-value decoder must take any stored text: a value that cannot be decoded reads as
// missing (the caller's default), never as a crash or an escaping error.
//
// Each input is used three ways:
//   1. as the stored text of a key (Base64 -> AES -> bytes -> text -> number), read back through
//      every StoredValues read;
//   2. as the plaintext of a value, encrypted with the game's cipher and read back, so that the
//      text decoding and the number parsers see arbitrary decrypted bytes;
//   3. as the text of a number or flag, checked against the conversions' own promises (what the
//      store writes, it reads back).
// The cipher uses the tests' fixed pair of development secrets, never the build's.
//
// With ZARVOK_FUZZ_WRITE_SEEDS=DIR the program writes its seed values (as stored texts) into DIR
// and exits: that is how fuzz/corpus/stored/ was made.
#include "engine/Game.h"
#include "persistence/GameSettings.h"
#include "persistence/SaveCipher.h"
#include "persistence/StoredValues.h"
#include "persistence/TextConversion.h"
#include "tests/support/TestCipherPair.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The fixed development pair of the tests (tests/support): 100 printable characters and a
// 1024-byte salt.
GameSettings fuzzSettings() {
    GameSettings t;
    t.pref_password = testsupport::testCipherPassword();
    t.pref_salt = testsupport::testCipherSalt();
    return t;
}

struct FuzzGame {
    FuzzGame()
        : game([] {
              eng::Platform p;
              p.settings = std::make_shared<GameSettings>(fuzzSettings());
              return p;
          }()) {}
    eng::Game game;
};

FuzzGame& fuzzGame() {
    static FuzzGame* g = new FuzzGame(); // lives to the end of the process
    return *g;
}

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = s[i];
        size_t len = b < 0x80                 ? 1
                     : b >= 0xC2 && b <= 0xDF ? 2
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xF0 && b <= 0xF4 ? 4
                                              : 0;
        if (len == 0 || i + len > s.size()) return false;
        std::uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        for (size_t j = 1; j < len; ++j) {
            unsigned char c = s[i + j];
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        static const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

const std::string kKey = "User_Coin";
const std::string kVector = "Fuzz_Pos";

// Every read of one stored text: none may throw, and they must agree with each other.
void readStored(eng::IPrefStorage& prefs, const std::string& stored) {
    prefs.set(kKey, stored);
    Bytes bytes = StoredValues::of(fuzzGame().game).readEncBytes(kKey);
    std::string text = StoredValues::of(fuzzGame().game).readEncString(kKey);
    check(text == Utf8Text::fromBytes(bytes));
    check(validUtf8(text));
    Bytes decoded;
    if (!Base64::tryDecode(stored, decoded)) check(text.empty() && bytes.empty());
    check(StoredValues::of(fuzzGame().game).readEncInt(kKey, -7) == TextConversion::toInt(text, -7));
    check(StoredValues::of(fuzzGame().game).readEncLong(kKey, -7) == TextConversion::toLong(text, -7));
    float f = StoredValues::of(fuzzGame().game).readEncFloat(kKey, -7.5f),
          g = TextConversion::toFloat(text, -7.5f);
    check(f == g || (std::isnan(f) && std::isnan(g)));
    (void)StoredValues::of(fuzzGame().game).readEncBool(kKey, true);
    (void)StoredValues::of(fuzzGame().game).readInt(kKey, 3);
    (void)StoredValues::of(fuzzGame().game).readFloat(kKey, 3);
    for (const char* prefix : {"V1_", "V2_", "V3_"})
        prefs.set(prefix + kVector, stored);
    (void)StoredValues::of(fuzzGame().game).readEncVector3(kVector);
    (void)StoredValues::of(fuzzGame().game).readVector3(kVector);
}

// Arbitrary plaintext behind a sound ciphertext.
void readPlaintext(eng::IPrefStorage& prefs, const Bytes& plain) {
    if (plain.empty()) return;
    std::string stored = Base64::encode(SaveCipher::encrypt(plain, SaveCipher::of(fuzzGame().game)));
    prefs.set(kKey, stored);
    check(StoredValues::of(fuzzGame().game).readEncBytes(kKey) == plain);
    std::string text = StoredValues::of(fuzzGame().game).readEncString(kKey);
    check(validUtf8(text));
    // Text the game writes reads back unchanged.
    std::string_view asText(reinterpret_cast<const char*>(plain.data()), plain.size());
    if (validUtf8(asText)) {
        StoredValues::of(fuzzGame().game).writeEnc(kKey, std::string(asText));
        check(StoredValues::of(fuzzGame().game).readEncString(kKey) == asText);
    }
}

void conversions(std::string_view text, const std::uint8_t* data, size_t size) {
    int i = 0;
    std::int64_t l = 0;
    if (TextConversion::tryParseInt(text, i)) {
        check(TextConversion::tryParseLong(text, l) && l == i);
        check(TextConversion::toInt(TextConversion::intText(i), i + 1) == i);
    }
    if (TextConversion::tryParseLong(text, l))
        check(TextConversion::toLong(TextConversion::intText(l), l ^ 1) == l);
    float f = 0;
    double d = 0;
    if (TextConversion::tryParseFloat(text, f)) check(TextConversion::tryParseDouble(text, d));
    (void)TextConversion::toBool(text, false);

    // Every float the store can write reads back as the value written (up to its 7 digits).
    if (size >= 4) {
        float v;
        std::memcpy(&v, data, 4);
        std::string written = TextConversion::floatText(v);
        float back = TextConversion::toFloat(written, -7.25f);
        if (std::isnan(v))
            check(std::isnan(back));
        else if (std::isinf(v) || v == 0)
            check(back == v);
        else
            check(std::fabs(back - v) <= std::fabs(v) * 1e-6f || std::fabs(back - v) < 1e-44f);
    }

    // Base64 round trip of arbitrary bytes.
    Bytes raw(data, data + size), back;
    check(Base64::tryDecode(Base64::encode(raw), back) && back == raw);
}

void writeSeeds(const char* dir) {
    const char* values[] = {"false",       "True",
                            " 100 ",       "87.5",
                            "-2147483648", "9223372036854775807",
                            "1E-05",       "637000000000000000",
                            "ペルカ",      "<color=#FACC2E>やるき</color>",
                            "12,345.5e1"};
    int n = 0;
    for (const char* v : values) {
        StoredValues::of(fuzzGame().game).writeEnc(kKey, std::string(v));
        std::ofstream(std::string(dir) + "/value" + std::to_string(n++), std::ios::binary)
            << StoredValues::of(fuzzGame().game).readString(kKey);
    }
    // A UTF-16 plaintext behind a sound ciphertext, and a ciphertext with its last block cut.
    Bytes utf16 = {0xFF, 0xFE, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE};
    std::ofstream(std::string(dir) + "/utf16", std::ios::binary)
        << Base64::encode(SaveCipher::encrypt(utf16, SaveCipher::of(fuzzGame().game)));
    Bytes cut = SaveCipher::encrypt(Utf8Text::toBytes("0123456789abcdef"), SaveCipher::of(fuzzGame().game));
    cut.resize(16);
    std::ofstream(std::string(dir) + "/cut", std::ios::binary) << Base64::encode(cut);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzGame();
    if (const char* dir = std::getenv("ZARVOK_FUZZ_WRITE_SEEDS")) {
        writeSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::IPrefStorage& prefs = fuzzGame().game.prefs();
    std::string text(reinterpret_cast<const char*>(data), size);
    readStored(prefs, text);
    readPlaintext(prefs, Bytes(data, data + size));
    conversions(text, data, size);
    prefs.removeAll();
    return 0;
}
