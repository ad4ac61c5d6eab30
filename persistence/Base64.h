// Standard Base64, the text form of every encrypted stored value.
#pragma once

#include "persistence/Bytes.h"

#include <string>
#include <string_view>

class Base64 {
  public:
    // Standard Base64 with "=" padding and no line breaks.
    static std::string encode(const Bytes& bytes);
    // Strict: the standard alphabet, padded to a multiple of 4, nothing else. Throws CipherError.
    static Bytes decode(std::string_view text);
    static bool tryDecode(std::string_view text, Bytes& out);
};
