/*
 * Converts text to marked UTF-8 bytes and turns bytes in several Unicode encodings back into
 * UTF-8. fromBytes looks at the leading bytes, skips the mark it finds and hands the rest to one
 * of three decoders. These pass code points to appendUtf8, which is the one place that encodes
 * them; decodeUtf8 copies ASCII directly. Bad input never fails a call but shows up as U+FFFD in
 * the result.
 */
#include "persistence/Utf8Text.h"

#include <iterator>

namespace {

constexpr std::uint8_t kBom[] = {0xEF, 0xBB, 0xBF};

// ---- UTF decoding ----------------------------------------------------------------------------

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so they are replaced before a length
    // is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC, for example, splits into 2, 2 and 0x2C and comes out as E2 82 AC.
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// UTF-8 with every ill-formed sequence (maximal subpart) replaced by U+FFFD.
std::string decodeUtf8(const std::uint8_t* p, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        std::uint8_t b = p[i];
        if (b < 0x80) {
            out.push_back(char(b));
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0;
        // Bounds for the second byte only. The lead bytes E0 and F0 raise the lower one to shut
        // out overlong forms; ED and F4 reduce the upper one to shut out surrogates and values
        // past U+10FFFF.
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            appendUtf8(out, 0xFFFD);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j < size_t(len); ++j) {
            if (i + j >= n) break;
            std::uint8_t c = p[i + j];
            std::uint8_t l = j == 1 ? lo : 0x80, h = j == 1 ? hi : 0xBF;
            if (c < l || c > h) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (j == size_t(len)) {
            appendUtf8(out, cp);
            i += len;
        } else {
            appendUtf8(out, 0xFFFD);
            // Skips only the bytes that fitted, so the offending one is read again as a new start:
            // E2 82 41 gives one U+FFFD and then "A".
            i += j;
        }
    }
    return out;
}

std::string decodeUtf16(const std::uint8_t* p, size_t n, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(p[i]) << 8 | p[i + 1]) : (std::uint32_t(p[i + 1]) << 8 | p[i]);
    };
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
            std::uint32_t u2 = unit(i + 2);
            if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    // An odd byte at the end cannot form a unit and becomes one U+FFFD.
    if (i < n) appendUtf8(out, 0xFFFD);
    return out;
}

std::string decodeUtf32(const std::uint8_t* p, size_t n, bool bigEndian) {
    std::string out;
    size_t i = 0;
    for (; i + 3 < n; i += 4) {
        std::uint32_t u = bigEndian ? (std::uint32_t(p[i]) << 24 | std::uint32_t(p[i + 1]) << 16 |
                                       std::uint32_t(p[i + 2]) << 8 | p[i + 3])
                                    : (std::uint32_t(p[i + 3]) << 24 | std::uint32_t(p[i + 2]) << 16 |
                                       std::uint32_t(p[i + 1]) << 8 | p[i]);
        appendUtf8(out, u);
    }
    if (i < n) appendUtf8(out, 0xFFFD);
    return out;
}

} // namespace

Bytes Utf8Text::toBytes(std::string_view source) {
    if (source.empty()) return {};
    Bytes out;
    out.reserve(source.size() + 3);
    out.insert(out.end(), std::begin(kBom), std::end(kBom));
    out.insert(out.end(), source.begin(), source.end());
    return out;
}

std::string Utf8Text::fromBytes(const Bytes& source) {
    const std::uint8_t* p = source.data();
    size_t n = source.size();
    if (n == 0) return "";
    // Must come before the UTF-16 test, because the little-endian UTF-32 mark also begins with FF
    // FE.
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0)
        return decodeUtf32(p + 4, n - 4, false);
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
        return decodeUtf32(p + 4, n - 4, true);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return decodeUtf8(p + 3, n - 3);
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return decodeUtf16(p + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return decodeUtf16(p + 2, n - 2, true);
    return decodeUtf8(p, n);
}
