// The preference cipher: text <-> bytes with the UTF-8 byte-order mark, the key derivation
// (PBKDF2-HMAC-SHA1, 1000 iterations, a 32-byte AES-256 key whose first 16 bytes are also the
// IV), AES-256-CBC with PKCS#7 padding, and standard Base64.
//
// The two secrets come from the running game's settings (pref_password, pref_salt). The
// derivation depends only on them, so its result is kept for the life of the process; the stored
// text is the same as with a fresh derivation per value. Nothing here ever logs a secret or a
// value.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An empty array stands for "no bytes" (the two never need to be told apart).
using Bytes = std::vector<std::uint8_t>;

// A stored text that cannot be decoded: bad Base64, a ciphertext length that is not a multiple of
// the block size, or wrong padding. The message names the problem, never the data.
class CipherError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A configured AES-256-CBC cipher: its key and IV.
struct AesCipher {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 16> iv{};
};

class ZCryptoExtensions {
  public:
    static constexpr int kIterations = 1000;
    static constexpr size_t kSaltSize = 1024;

    // The password of the key derivation (100 printable characters) and the salt (1024 bytes),
    // taken from the current game's settings. Throw std::runtime_error when the settings hold
    // none or an unreadable salt.
    static std::string PublicKey2Str();
    static Bytes PublicKey();

    // Empty text: no bytes. Else EF BB BF followed by the UTF-8 text.
    static Bytes StringToBytes(std::string_view source);
    // No bytes: "". A leading byte-order mark (UTF-8, UTF-16 or UTF-32) picks the encoding and is
    // dropped; text without one is UTF-8. Invalid sequences become U+FFFD. The result is UTF-8.
    static std::string BytesToString(const Bytes& source);

    // Derives key and IV from a password and a salt (cached per password and salt).
    static void BuildAESKeys(AesCipher& cipher, const std::string& keyStr, const Bytes& key);
    // The derivation itself, without the cache.
    static AesCipher DeriveAESKeys(const std::string& keyStr, const Bytes& key);

    // No bytes in: no bytes out. Else the ciphertext (a multiple of 16 bytes, never empty).
    static Bytes EncryptWithAES(const Bytes& source);
    static Bytes EncryptWithAES(const Bytes& source, const std::string& keyStr, const Bytes& key);
    static Bytes EncryptWithAES(const Bytes& source, const AesCipher& cipher);
    // No bytes in: no bytes out. Else the plaintext; throws CipherError on a bad length or padding.
    static Bytes DecryptWithAES(const Bytes& source);
    static Bytes DecryptWithAES(const Bytes& source, const std::string& keyStr, const Bytes& key);
    static Bytes DecryptWithAES(const Bytes& source, const AesCipher& cipher);

    // Standard Base64 with "=" padding and no line breaks.
    static std::string ToBase64(const Bytes& bytes);
    // Strict: the standard alphabet, padded to a multiple of 4, nothing else. Throws CipherError.
    static Bytes FromBase64(std::string_view text);
    static bool TryFromBase64(std::string_view text, Bytes& out);

    // The cipher of the current game's secrets (derived once per process and pair).
    static const AesCipher& CurrentCipher();
};
