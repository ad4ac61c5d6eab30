/*
 * Checks the conversions between text and numbers or booleans: which texts are accepted, what
 * comes back as the default, and how floats are written. The tables of cases pass a default that
 * no valid text in the table yields, so a refused text can be told from a parsed one. The locale
 * test changes state of the whole process and has to put it back before it ends.
 */
#include "persistence/PersistenceTestKit.h"
#include "persistence/TextConversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>

namespace {

struct IntCase {
    const char* text;
    int expected; // -1 stands for "the default"
};

// The limits are tested from both sides: 2147483647 is read, while 2147483648 gives the default
// instead of wrapping round. A sign must touch its digits, and a comma between digits is refused
// here although toFloat accepts it.
TEST(TextConversion, ToIntAcceptsSignedDecimalsWithSurroundingSpaceOnly) {
    const IntCase cases[] = {
        {"12", 12},
        {"12 ", 12},
        {" \t-7\r\n", -7},
        {"+5", 5},
        {"0", 0},
        {"", -1},
        {" ", -1},
        {"1.5", -1},
        {"1e3", -1},
        {"12a", -1},
        {"- 3", -1},
        {"0x10", -1},
        {"1,000", -1},
        {"--1", -1},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-2147483649", -1},
    };
    for (auto& c : cases)
        EXPECT_EQ(TextConversion::toInt(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST(TextConversion, ToLongCoversTheWholeSixtyFourBitRange) {
    EXPECT_EQ(TextConversion::toLong("638725824000000000", 0), 638725824000000000LL);
    EXPECT_EQ(TextConversion::toLong("9223372036854775807", 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TextConversion::toLong("-9223372036854775808", 0), std::numeric_limits<std::int64_t>::min());
    // One above the largest 64-bit value. The default of 42 shows that the result is neither
    // clamped nor 0.
    EXPECT_EQ(TextConversion::toLong("9223372036854775808", 42), 42);
    EXPECT_EQ(TextConversion::toLong("", 42), 42);
}

// A comma is accepted as a group mark, so "1,000.5" is 1000.5, but not as a decimal mark, so ",5"
// is refused. 1e99 is too large for a float and gives the default, not infinity.
TEST(TextConversion, ToFloatReadsDecimalTextsAndFallsBackOtherwise) {
    struct Case {
        const char* text;
        float expected;
    } cases[] = {
        {"87.5", 87.5f}, {"100", 100.0f}, {" -0.25 ", -0.25f}, {"+3", 3.0f},         {"1E-05", 1e-5f},
        {"2.5e3", 2500}, {".5", 0.5f},    {"5.", 5.0f},        {"1,000.5", 1000.5f}, {"", -9},
        {"abc", -9},     {"1.2.3", -9},   {"87,5x", -9},       {",5", -9},           {"1e", -9},
        {"inf", -9},     {"nan", -9},     {"1e99", -9},
    };
    for (auto& c : cases)
        EXPECT_EQ(TextConversion::toFloat(c.text, -9), c.expected) << '"' << c.text << '"';
}

TEST(TextConversion, ToBoolKnowsOnlyTrueAndFalse) {
    struct Case {
        const char* text;
        int expected; // 0 false, 1 true, 2 default
    } cases[] = {{"true", 1},      {"True", 1}, {" TRUE ", 1}, {"false", 0}, {"False", 0}, {"FALSE", 0},
                 {"\tfalse\n", 0}, {"0", 2},    {"1", 2},      {"no", 2},    {"", 2},      {"yes", 2}};
    for (auto& c : cases) {
        // Asking with both defaults shows whether the text decided the result. "0" gives true and
        // then false, so the answers differ and the case counts as 2, the default.
        bool a = TextConversion::toBool(c.text, true), b = TextConversion::toBool(c.text, false);
        int got = a == b ? int(a) : 2;
        EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
    }
}

TEST(TextConversion, FloatTextIsTheGeneralFormWithSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {100.0f, "100"},         {87.5f, "87.5"},     {0.1f, "0.1"},           {-2.25f, "-2.25"},
        {1e-5f, "1E-05"},        {0.0001f, "0.0001"}, {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
        {1.0f / 3, "0.3333333"}, {0.0f, "0"}};
    for (auto& c : cases) {
        EXPECT_EQ(TextConversion::floatText(c.value), c.text);
        // The text is compared with its own value, not with c.value, because seven digits can lose
        // some: 12345678 is written as 1.234568E+07, which reads back as 12345680.
        EXPECT_EQ(TextConversion::toFloat(TextConversion::floatText(c.value), -1), std::stof(c.text));
    }
}

TEST(TextConversion, FloatTextsOfValuesThatAreNotFiniteReadBack) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN is not equal even to itself, so this needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(
        TextConversion::toFloat(TextConversion::floatText(std::numeric_limits<float>::quiet_NaN()), -1)));
    EXPECT_EQ(TextConversion::toFloat(TextConversion::floatText(inf), -1), inf);
    EXPECT_EQ(TextConversion::toFloat(" " + TextConversion::floatText(-inf), -1), -inf);
    // Only those exact texts: the strict parser of the master tables still refuses them.
    float v = 0;
    EXPECT_FALSE(TextConversion::tryParseFloat("NaN", v));
    EXPECT_EQ(TextConversion::toFloat("infinity", -1), -1);
}

// A decimal comma in the user's locale must change neither the text written nor the reading.
TEST(TextConversion, FloatTextsIgnoreTheUsersLocale) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The character with value 3 groups digits in threes. A plain stream under this locale
        // would write 1234.5 as "1.234,5".
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object owns the new facet, so there is nothing to delete. A locale built this way
    // has no name and need not change the C locale, which is why that one is set separately below.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // Copied into a string because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    std::string cPrevious = std::setlocale(LC_ALL, nullptr);
    bool cCommaLocale = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            cCommaLocale = true;
            break;
        }
    // Without an installed one, build a German locale into a temporary folder when the tools for
    // that are there.
    kit::TempFolder localeDir;
    if (!cCommaLocale && kit::haveTool("localedef") &&
        std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
        // The exit status is not needed, since the setlocale call below shows whether the locale
        // can be used. LOCPATH tells the C library to look in the temporary folder.
        std::system(
            ("localedef -i de_DE -f UTF-8 '" + localeDir.file("de_DE.UTF-8") + "' >/dev/null 2>&1").c_str());
        ::setenv("LOCPATH", localeDir.str().c_str(), 1);
        cCommaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    if (cCommaLocale) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 87.5);
        EXPECT_STREQ(buf, "87,5"); // the locale really is in force
    }

    EXPECT_EQ(TextConversion::floatText(87.5f), "87.5");
    EXPECT_EQ(TextConversion::floatText(1234.5f), "1234.5");
    EXPECT_EQ(TextConversion::toFloat("87.5", -1), 87.5f);
    EXPECT_EQ(TextConversion::intText(-1234567), "-1234567");

    // Both locales belong to the whole process and would carry over into later tests. The checks
    // above are EXPECT ones, which continue after a failure, so a failed check still reaches this
    // point.
    std::setlocale(LC_ALL, cPrevious.c_str());
    ::unsetenv("LOCPATH");
    std::locale::global(previous);
    // The skip comes last, after the checks have run under the C++ locale.
    if (!cCommaLocale) GTEST_SKIP() << "no decimal-comma C locale installed; checked the C++ locale only";
}

} // namespace
