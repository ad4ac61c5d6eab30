// The two secrets of the save cipher, taken from a game's settings (pref_password, pref_salt).
// Nothing here ever logs them.
#pragma once

#include "persistence/Bytes.h"

#include <cstddef>
#include <string>

struct GameSettings;

class SaveSecrets {
  public:
    static constexpr size_t kSaltSize = 1024;

    // The password of the key derivation (100 printable characters) and the salt (1024 bytes).
    // Throw std::runtime_error when the settings hold none or an unreadable salt.
    static std::string password(const GameSettings& settings);
    static Bytes salt(const GameSettings& settings);
};
