/*
 * Turns bytes into padded Base64 text and back, four characters for every three bytes. encode()
 * takes its characters from kB64 and b64Value() is the inverse of that table, so the two must keep
 * the same order. decode() wraps tryDecode() and turns a false result into a CipherError.
 */
#include "persistence/Base64.h"

namespace {

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int b64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string Base64::encode(const Bytes& bytes) {
    std::string out;
    // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out.push_back(kB64[(v >> 18) & 63]);
        out.push_back(kB64[(v >> 12) & 63]);
        out.push_back(kB64[(v >> 6) & 63]);
        out.push_back(kB64[v & 63]);
    }
    // One or two bytes remain, and the absent ones count as zero bits. The single byte 77 gives
    // the indices 19 and 16, so "TQ==".
    if (i < bytes.size()) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint32_t(bytes[i + 1]) << 8;
        out.push_back(kB64[(v >> 18) & 63]);
        out.push_back(kB64[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// On false, out may still hold the bytes of the groups before the bad one. Empty text succeeds
// with no bytes.
bool Base64::tryDecode(std::string_view text, Bytes& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int a = b64Value(text[i]), b = b64Value(text[i + 1]);
        // -2 marks padding, accepted in the last group alone; elsewhere "=" yields -1 like a
        // foreign character.
        int c = text[i + 2] == '=' && last ? -2 : b64Value(text[i + 2]);
        int d = text[i + 3] == '=' && last ? -2 : b64Value(text[i + 3]);
        // The last test refuses a character after padding, as in "TQ=A".
        if (a < 0 || b < 0 || c == -1 || d == -1 || (c == -2 && d != -2)) return false;
        std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 |
                          std::uint32_t(c < 0 ? 0 : c) << 6 | std::uint32_t(d < 0 ? 0 : d);
        out.push_back(std::uint8_t(v >> 16));
        if (c >= 0) out.push_back(std::uint8_t(v >> 8));
        if (d >= 0) out.push_back(std::uint8_t(v));
    }
    return true;
}

Bytes Base64::decode(std::string_view text) {
    Bytes out;
    if (!tryDecode(text, out)) throw CipherError("stored text is not valid Base64");
    return out;
}
