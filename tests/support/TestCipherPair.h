// The fixed cipher pair of the tests and the fuzzers (never the build's): 100 printable
// characters and a 1024-byte salt.
#pragma once

#include "persistence/SaveCipher.h"

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string testCipherPassword() {
    std::string pw("TestPassword-0123456789-abcdefghijklmnopqrstuvwxyz-"
                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ-!#$%&()*+,-./:;<=>?@[]^_");
    pw.resize(100, 'x');
    return pw;
}

// Standard Base64, as the settings file holds it.
inline std::string testCipherSalt() {
    Bytes salt;
    for (int i = 0; i < 1024; ++i)
        salt.push_back(static_cast<std::uint8_t>((i * 37 + 11) & 0xff));
    return Base64::encode(salt);
}

} // namespace testsupport
