// The save cipher: the key derivation (PBKDF2-HMAC-SHA1, 1000 iterations, a 32-byte AES-256 key
// whose first 16 bytes are also the IV) and AES-256-CBC with PKCS#7 padding. The stored text of a
// value is Base64 (persistence/Base64.h) of the cipher of its UTF-8 bytes (persistence/Utf8Text.h).
//
// The two secrets come from the game's settings (persistence/SaveSecrets.h). The
// derivation depends only on them, so its result is kept for the life of the process; the stored
// text is the same as with a fresh derivation per value. Nothing here ever logs a secret or a
// value.
#pragma once

#include "persistence/Base64.h"
#include "persistence/Bytes.h"
#include "persistence/SaveSecrets.h"
#include "persistence/Utf8Text.h"

#include <array>
#include <cstdint>
#include <string>

// A configured AES-256-CBC cipher: its key and IV.
struct AesCipher {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 16> iv{};
};

namespace eng {
class Game;
}

class SaveCipher {
  public:
    static constexpr int kIterations = 1000;

    // Derives key and IV from a password and a salt (cached per password and salt).
    static void buildKeys(AesCipher& cipher, const std::string& password, const Bytes& salt);
    // The derivation itself, without the cache.
    static AesCipher deriveKeys(const std::string& password, const Bytes& salt);

    // No bytes in: no bytes out. Else the ciphertext (a multiple of 16 bytes, never empty).
    static Bytes encrypt(const Bytes& source, const std::string& password, const Bytes& salt);
    static Bytes encrypt(const Bytes& source, const AesCipher& cipher);
    // No bytes in: no bytes out. Else the plaintext; throws CipherError on a bad length or padding.
    static Bytes decrypt(const Bytes& source, const std::string& password, const Bytes& salt);
    static Bytes decrypt(const Bytes& source, const AesCipher& cipher);

    // The cipher of the secrets of `game`'s settings (derived once per process and pair); throws
    // std::runtime_error when the settings hold none or an unreadable salt.
    static const AesCipher& of(eng::Game& game);
};
