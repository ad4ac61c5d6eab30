/*
 * Reads numbers and booleans from text and writes numbers back as text, without consulting the
 * locale. The public try-parsers go through two file-local templates that trim, take an optional
 * sign and check the shape before they compute a value. The integer one accumulates the digits
 * itself, while the floating one has normalizeFloat build a plain string for eng::fromChars. The
 * numeric to-functions wrap these parsers and turn a failure into the caller's default. Nothing
 * here keeps state between calls.
 */
#include "persistence/TextConversion.h"
#include "engine/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Writes out only on success, so a caller's variable keeps its value when the text is refused.
template <class Int> bool parseInteger(std::string_view text, Int& out) {
    std::string_view t = TextConversion::trimSpace(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Blank text and a lone sign both end up empty here.
    if (t.empty()) return false;
    for (char c : t)
        if (!isDigit(c)) return false;
    // Accumulate as the negative magnitude so that the minimum value parses too.
    using U = std::make_unsigned_t<Int>;
    U limit = negative ? U(std::numeric_limits<Int>::max()) + 1u : U(std::numeric_limits<Int>::max());
    U acc = 0;
    for (char c : t) {
        U d = U(c - '0');
        // Tests acc * 10 + d <= limit before multiplying, since unsigned arithmetic would wrap
        // unnoticed. For int, "2147483648" reaches acc 214748364 with d 8: the positive limit
        // gives 214748363 and refuses it, the negative one gives 214748364 and accepts it.
        if (acc > (limit - d) / 10u) return false;
        acc = acc * 10u + d;
    }
    // The minimum has no positive counterpart in Int, so its magnitude cannot be cast and negated
    // like the others.
    if (negative)
        out = acc == U(std::numeric_limits<Int>::max()) + 1u ? std::numeric_limits<Int>::min() : -Int(acc);
    else
        out = Int(acc);
    return true;
}

// Checks the shape of a decimal float text and returns it without sign and grouping, so that
// std::from_chars (which never looks at the locale) can read it.
bool normalizeFloat(std::string_view text, std::string& clean, bool& negative) {
    std::string_view t = TextConversion::trimSpace(text);
    // clean is appended to, so it must arrive empty; "-1,234.5e3" leaves "1234.5e3" in it and
    // negative true. After a refusal it may hold a partial text.
    negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    size_t i = 0;
    int intDigits = 0, fracDigits = 0;
    bool lastWasDigit = false;
    // The length of a group is not checked: "1,2" reads as 12.
    while (i < t.size() && (isDigit(t[i]) || t[i] == ',')) {
        if (t[i] == ',') {
            if (!lastWasDigit) return false; // grouping only between digits
            lastWasDigit = false;
        } else {
            clean.push_back(t[i]);
            ++intDigits;
            lastWasDigit = true;
        }
        ++i;
    }
    // The digit count is tested first so that ".5", which has no integer part, passes.
    if (intDigits > 0 && !lastWasDigit) return false; // a trailing ","
    if (i < t.size() && t[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            clean.push_back(t[i++]);
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean.push_back(t[i++]);
        int expDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            clean.push_back(t[i++]);
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

template <class F> bool parseFloating(std::string_view text, F& out) {
    std::string clean;
    bool negative = false;
    if (!normalizeFloat(text, clean, negative)) return false;
    F v{};
    auto [ptr, ec] = eng::fromChars(clean.data(), clean.data() + clean.size(), v);
    // Out of the type's range (also an underflow) counts as not a number of this type.
    if (ec != std::errc() || ptr != clean.data() + clean.size()) return false;
    // The sign was stripped earlier and is put back here, so "-0" yields negative zero.
    out = negative ? -v : v;
    return true;
}

} // namespace

std::string_view TextConversion::trimSpace(std::string_view value) {
    while (!value.empty() && isSpace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back()))
        value.remove_suffix(1);
    return value;
}

bool TextConversion::tryParseInt(std::string_view value, int& out) {
    return parseInteger(value, out);
}

bool TextConversion::tryParseLong(std::string_view value, std::int64_t& out) {
    return parseInteger(value, out);
}

bool TextConversion::tryParseFloat(std::string_view value, float& out) {
    return parseFloating(value, out);
}

bool TextConversion::tryParseDouble(std::string_view value, double& out) {
    return parseFloating(value, out);
}

int TextConversion::toInt(std::string_view value, int defaultValue) {
    int v = 0;
    return tryParseInt(value, v) ? v : defaultValue;
}

std::int64_t TextConversion::toLong(std::string_view value, std::int64_t defaultValue) {
    std::int64_t v = 0;
    return tryParseLong(value, v) ? v : defaultValue;
}

float TextConversion::toFloat(std::string_view value, float defaultValue) {
    float v = 0;
    // The parser demands a digit, so the three words below always fail it and are matched
    // afterwards, in exact letter case.
    if (tryParseFloat(value, v)) return v;
    // floatText writes these for a value that is not a finite number; they must read back too.
    std::string_view t = trimSpace(value);
    if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (t == "Infinity") return std::numeric_limits<float>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
    return defaultValue;
}

bool TextConversion::toBool(std::string_view value, bool defaultValue) {
    std::string_view t = trimSpace(value);
    // Only a is folded to lower case, so b must be passed in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsNoCase(t, "true")) return true;
    if (equalsNoCase(t, "false")) return false;
    return defaultValue;
}

std::string TextConversion::intText(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buf[24];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, ptr);
}

std::string TextConversion::floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[48];
    auto [ptr, ec] = eng::toChars(buf, buf + sizeof buf, value, 7);
    std::string s(buf, ptr);
    // normalizeFloat takes either letter, so the capital E still reads back.
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}
