// Floating-point text conversions with the "C" conventions, independent of the user's locale:
// std::from_chars / std::to_chars where the standard library has them for floating point, and an
// equivalent on standard libraries that do not (the browser build's). Same results either way:
// the whole text or nothing, out-of-range values reported as std::errc::result_out_of_range, and
// the shortest text that reads back to the same value.
#pragma once

#include <charconv>
#include <string>

namespace eng {

std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
// Shortest text that reads back to `value` ("1.5", "1e+30").
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
// `precision` significant digits, %g style ("0.1", "1.234568e+08").
std::to_chars_result toChars(char* first, char* last, float value, int precision);

// The same conversions written without floating-point <charconv>, used where the standard library
// lacks it; always built, so that tests hold them to the standard ones.
namespace portable {
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, float value, int precision);
} // namespace portable

} // namespace eng
