/*
 * Compares eng::portable's number conversions with std::to_chars and std::from_chars, which serve
 * as the reference. One loop formats a table of values as double, as float and as float with seven
 * digits, and compares the text. The other parses a table of good, partial and malformed texts,
 * and compares the error code, the value and, for double, where parsing stopped.
 */
#include "engine/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The browser build's conversions agree with the standard library's, text for text.
TEST(Numbers, PortableConversionsMatchTheStandardOnes) {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             1.5,
                             -2.25,
                             0.1,
                             0.0001,
                             1e-7,
                             123456.0,
                             100000.0,
                             1e21,
                             3.14159265358979,
                             1.0 / 3,
                             6.02214076e23,
                             5e-324,
                             1.7976931348623157e308,
                             std::numeric_limits<double>::infinity()};
    for (double v : values) {
        char a[64], b[64];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // value. It adds no terminating zero, so the strings below are cut at the returned
        // pointer.
        auto ra = std::to_chars(a, a + sizeof a, v);
        auto rb = eng::portable::toChars(b, b + sizeof b, v);
        EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << "double " << v;
        float f = static_cast<float>(v);
        ra = std::to_chars(a, a + sizeof a, f);
        rb = eng::portable::toChars(b, b + sizeof b, f);
        EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << "float " << f;
        // Seven significant digits can differ from the shortest form: a float third is 0.33333334
        // at its shortest but 0.3333333 here.
        ra = std::to_chars(a, a + sizeof a, f, std::chars_format::general, 7);
        rb = eng::portable::toChars(b, b + sizeof b, f, 7);
        EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << "float, 7 digits " << f;
    }
    const char* texts[] = {"0",
                           "-0",
                           "1.5",
                           "-2.25",
                           ".5",
                           "5.",
                           "1e3",
                           "1E-3",
                           "2.5e+2",
                           "1e",
                           "1e+",
                           "+1",
                           "",
                           "-",
                           "abc",
                           " 1",
                           "1x",
                           "inf",
                           "nan",
                           "1e400",
                           "1e-400",
                           "0.000000000000000000001",
                           "12345678901234567890"};
    for (const char* t : texts) {
        std::string s = t;
        // from_chars leaves the value untouched when nothing matches, so both variables start from
        // a known number.
        double a = -7, b = -7;
        auto ra = std::from_chars(s.data(), s.data() + s.size(), a);
        auto rb = eng::portable::fromChars(s.data(), s.data() + s.size(), b);
        EXPECT_EQ(ra.ec, rb.ec) << "\"" << s << "\"";
        // The stopping point matters for partial matches: "1x" and "1e" both parse as 1 and stop
        // after one character, since an exponent without digits is not part of the number.
        EXPECT_EQ(ra.ptr - s.data(), rb.ptr - s.data()) << "\"" << s << "\"";
        // Values are compared only after success, and NaN is left out because it never equals
        // itself.
        if (ra.ec == std::errc() && !std::isnan(a)) EXPECT_EQ(a, b) << "\"" << s << "\"";
        float fa = -7, fb = -7;
        // Parsing straight to float has its own rounding and range, so it is checked apart from
        // the double result.
        auto fra = std::from_chars(s.data(), s.data() + s.size(), fa);
        auto frb = eng::portable::fromChars(s.data(), s.data() + s.size(), fb);
        EXPECT_EQ(fra.ec, frb.ec) << "float \"" << s << "\"";
        if (fra.ec == std::errc() && !std::isnan(fa)) EXPECT_EQ(fa, fb) << "float \"" << s << "\"";
    }
}

} // namespace
