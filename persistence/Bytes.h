// The byte arrays the save's stored values are made of, and the error of a stored text that cannot
// be decoded.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

// An empty array stands for "no bytes" (the two never need to be told apart).
using Bytes = std::vector<std::uint8_t>;

// A stored text that cannot be decoded: bad Base64, a ciphertext length that is not a multiple of
// the block size, or wrong padding. The message names the problem, never the data.
class CipherError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
