// Text to number and boolean conversions with a fallback, and the text forms the preference store
// writes. Everything here uses the "C" conventions (a "." decimal point, "," digit grouping)
// whatever the user's locale, so a save written under one locale reads back under any other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TextConversion {
  public:
    // Optional surrounding white space, an optional sign and decimal digits within the range;
    // anything else (the empty text included) gives defaultValue.
    static int toInt(std::string_view value, int defaultValue);
    static std::int64_t toLong(std::string_view value, std::int64_t defaultValue);
    // A decimal float text: sign, decimal point, exponent and "," grouping in the integer part;
    // also "NaN", "Infinity" and "-Infinity", the texts floatText writes for those values.
    static float toFloat(std::string_view value, float defaultValue);
    // "true" or "false" in any letter case, surrounding white space allowed.
    static bool toBool(std::string_view value, bool defaultValue);

    // The strict parsers behind the conversions above (also used by the master table loader).
    static bool tryParseInt(std::string_view value, int& out);
    static bool tryParseLong(std::string_view value, std::int64_t& out);
    static bool tryParseFloat(std::string_view value, float& out);
    static bool tryParseDouble(std::string_view value, double& out);

    // Text forms of stored values: plain decimal integers, and floats in the general form with
    // up to 7 significant digits (100 -> "100", 87.5 -> "87.5", 1e-05 -> "1E-05").
    static std::string intText(std::int64_t value);
    static std::string floatText(float value);

    // The white space that surrounds a number: space, tab, LF, VT, FF, CR.
    static std::string_view trimSpace(std::string_view value);
};
