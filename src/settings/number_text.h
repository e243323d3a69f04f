// Conversions between numbers and the text that the settings file holds.
//
// What counts as a number, for every reading function below:
//   [blanks] [+|-] digits [. [digits]] [(e|E) [+|-] digits] [blanks]
//   or the same with no digits before the point and at least one after it (".5").
// Blanks are spaces and tabs. The text is read up to its first NUL character, if
// it holds one. Anything else is not a number and the function returns nothing:
// empty text, a lone sign or point, hexadecimal ("&H10", "0x10"), group separators
// ("1,000"), currency signs, parentheses, "inf" and "nan".
// Reading is exact: "2.5000000000000000001" is more than a half.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

// The number rounded to the nearest integer, a half to the even neighbour
// ("2.5" -> 2, "3.5" -> 4, "-2.5" -> -2). Nothing when the text is not a number or
// the rounded value lies outside [min, max] ("32767.5" is out of range for 16 bits,
// "1e400" for any range).
std::optional<std::int32_t> TextToInteger(std::string_view text, std::int32_t min, std::int32_t max);

// TextToInteger over -32768..32767 and over the whole 32-bit range.
std::optional<std::int16_t> TextToInt16(std::string_view text);
std::optional<std::int32_t> TextToInt32(std::string_view text);

// The number rounded to the nearest single-precision value. Nothing when the text is
// not a number or its magnitude is too large for single precision (beyond about
// 3.4e38); a magnitude too small for it becomes zero.
std::optional<float> TextToSingle(std::string_view text);

// The value rounded to the nearest integer, a half to the even neighbour. Nothing for
// NaN, infinities and values that round outside the 32-bit range.
std::optional<std::int32_t> SingleToInt32(float value);

// The value as a settings file stores a position: a space in front of zero and of
// positive values, a minus sign in front of negative ones, no group separators, and
// decimals, after a period, only when the value has a fractional part, in the fewest
// digits that read back as the same single-precision value: " 5475", "-120",
// " 7927.5", " 0.25". Negative zero is " 0". NaN and infinities have no form in the
// file and give empty text, which reads back as no stored value.
std::string NumberToText(float value);

// Decimal digits with a minus sign when negative, and no blanks: "255", "-1".
std::string IntegerToText(std::int64_t value);

}  // namespace quorvast
