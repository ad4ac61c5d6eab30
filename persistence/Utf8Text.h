// Text to bytes and back the way the save stores it: UTF-8 behind a byte-order mark.
#pragma once

#include "persistence/Bytes.h"

#include <string>
#include <string_view>

class Utf8Text {
  public:
    // Empty text: no bytes. Else EF BB BF followed by the UTF-8 text.
    static Bytes toBytes(std::string_view source);
    // No bytes: "". A leading byte-order mark (UTF-8, UTF-16 or UTF-32) picks the encoding and is
    // dropped; text without one is UTF-8. Invalid sequences become U+FFFD. The result is UTF-8.
    static std::string fromBytes(const Bytes& source);
};
