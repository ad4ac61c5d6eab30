/*
 * Converts between floating-point numbers and text, either through the standard charconv functions
 * or through the portable versions built on strtod and snprintf. In the portable reader,
 * scanNumber first decides how far the number reaches and parse converts just that piece. The
 * portable writer tries growing digit counts and uses parse to check that each text reads back to
 * the same value. The feature test near the end picks which set the plain functions call.
 */
#include "engine/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace portable {

namespace {

// What std::from_chars accepts for chars_format::general: an optional '-', digits with an
// optional point, an optional exponent, or "inf"/"infinity"/"nan". No '+', no spaces, no hex.
const char* scanNumber(const char* p, const char* last) {
    // Returned unchanged when there is no number, which parse takes as its sign of invalid input.
    const char* start = p;
    if (p < last && *p == '-') ++p;
    auto word = [&](const char* w) {
        size_t n = std::strlen(w);
        if (static_cast<size_t>(last - p) < n) return false;
        // Setting bit 0x20 lowers ASCII capitals, so "INF" matches "inf".
        for (size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        p += n;
        return true;
    };
    // The longer word is tried first, or "infinity" would stop after "inf".
    if (word("infinity") || word("inf") || word("nan")) return p;
    const char* digits = p;
    while (p < last && *p >= '0' && *p <= '9')
        ++p;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && *p >= '0' && *p <= '9')
            ++p;
    }
    // Rejects a lone "-" or "." while still taking "5." and ".5".
    if (p == digits || (p == digits + 1 && *digits == '.')) return start;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        const char* d = e;
        while (e < last && *e >= '0' && *e <= '9')
            ++e;
        // An exponent counts only if it has digits: "1.5e+" ends after "1.5".
        if (e > d) p = e;
    }
    return p;
}

// Leaves value untouched on any failure. A range error still returns the end of the number, while
// invalid input returns first.
template <class F> std::from_chars_result parse(const char* first, const char* last, F& value) {
    const char* end = scanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The C functions need a terminating zero, which the caller's range may lack.
    std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    F v;
    // A float is read directly, since going through double could round twice.
    if constexpr (sizeof(F) == sizeof(float))
        v = std::strtof(text.c_str(), &stop);
    else
        v = std::strtod(text.c_str(), &stop);
    // A stop before the end means the C library read less than scanNumber accepted, for instance
    // under a locale with another decimal sign.
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // strtod flags subnormal results too; only a value lost to zero or infinity is out of range.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

// Writes nothing when the text doesn't fit, and adds no terminating zero.
std::to_chars_result put(char* first, char* last, const char* text, int n) {
    if (n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

// As std::to_chars(first, last, value): the fewest significant digits that read back to the value,
// written fixed or scientific, whichever is shorter (fixed on a tie).
template <class F> std::to_chars_result shortest(char* first, char* last, F value, int maxDigits) {
    if (std::isnan(value))
        return put(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    char sci[64];
    int n = 0, digits = 1;
    // For 1.5, one digit gives "2e+00", which reads back as 2, so the loop goes on to "1.5e+00"
    // and stops.
    for (; digits <= maxDigits; ++digits) {
        n = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        F back{};
        if (parse(sci, sci + n, back).ec == std::errc() && back == value) break;
    }
    if (digits > maxDigits) digits = maxDigits;
    int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    char fixed[400];
    // Decimals needed to show the same digits in fixed form: 1.5 has two digits and exponent 0,
    // giving 1. A large exponent makes this negative, and zero is used.
    int decimals = digits - 1 - exponent;
    int m =
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(value));
    // 10000 ties with "1e+04" at five characters and stays fixed, while 100000 becomes "1e+05".
    return m <= n ? put(first, last, fixed, m) : put(first, last, sci, n);
}

} // namespace

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return shortest(first, last, value, 17);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return shortest(first, last, value, 9);
}
std::to_chars_result toChars(char* first, char* last, float value, int precision) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    return put(first, last, buf, n);
}

} // namespace portable

#if defined(__cpp_lib_to_chars)
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}
#else
// The portable:: prefix is needed here, as the bare name would call this same function again.
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return portable::fromChars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return portable::fromChars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return portable::toChars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return portable::toChars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value, int precision) {
    return portable::toChars(first, last, value, precision);
}
#endif

} // namespace eng
