#include "settings/number_text.h"

#include <cmath>
#include <limits>

#include "settings/single_decimal.h"

namespace quorvast {
namespace {

// A number read from text as sign, significant digits and the position of the
// decimal point: value = 0.digits * 10^point_position, negated when `negative`.
struct DecimalNumber {
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  std::int64_t point_position = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<DecimalNumber> ReadDecimal(std::string_view text) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::size_t pos = 0;
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  while (IsBlank(at(pos))) ++pos;

  DecimalNumber number;
  if (at(pos) == '+' || at(pos) == '-') number.negative = at(pos++) == '-';

  bool any_digit = false;
  std::int64_t digits_before_point = 0;  // significant digits before the point
  bool seen_point = false;
  std::int64_t leading_fraction_zeros = 0;
  for (;; ++pos) {
    const char c = at(pos);
    if (IsDigit(c)) {
      any_digit = true;
      if (number.digits.empty() && c == '0') {
        if (seen_point) ++leading_fraction_zeros;
        continue;
      }
      number.digits.push_back(c);
      if (!seen_point) ++digits_before_point;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return std::nullopt;

  std::int64_t exponent = 0;
  if (at(pos) == 'e' || at(pos) == 'E') {
    ++pos;
    bool exponent_negative = false;
    if (at(pos) == '+' || at(pos) == '-') exponent_negative = at(pos++) == '-';
    if (!IsDigit(at(pos))) return std::nullopt;
    // Saturate beyond the text's own length: an exponent that moves the point farther
    // than the digits reach makes every value out of any range, or zero, whatever the
    // digits (a fixed bound would not do for a text with more digits than it).
    const auto saturation = static_cast<std::int64_t>(text.size()) + 100;
    for (; IsDigit(at(pos)); ++pos) {
      if (exponent <= saturation) exponent = exponent * 10 + (at(pos) - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  while (IsBlank(at(pos))) ++pos;
  if (pos != text.size()) return std::nullopt;

  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  number.point_position = (digits_before_point > 0 ? digits_before_point : -leading_fraction_zeros) + exponent;
  if (number.digits.empty()) number.negative = false;
  return number;
}

// Rounds to the nearest integer magnitude, a half to even. Nothing when it exceeds
// `limit` (which bounds what is computed).
std::optional<std::int64_t> RoundMagnitude(const DecimalNumber& number, std::int64_t limit) {
  if (number.digits.empty() || number.point_position < 0) return 0;
  if (number.point_position > 19) return std::nullopt;
  const auto& d = number.digits;
  const auto whole_digits = static_cast<std::size_t>(number.point_position);
  std::int64_t whole = 0;
  for (std::size_t i = 0; i < whole_digits; ++i) {
    whole = whole * 10 + (i < d.size() ? d[i] - '0' : 0);
    if (whole > limit + 1) return std::nullopt;
  }
  if (whole_digits < d.size()) {
    const char first = d[whole_digits];
    const bool more = whole_digits + 1 < d.size();  // trailing zeros were removed
    if (first > '5' || (first == '5' && (more || whole % 2 != 0))) ++whole;
  }
  if (whole > limit) return std::nullopt;
  return whole;
}

}  // namespace

std::optional<std::int32_t> TextToInteger(std::string_view text, std::int32_t min, std::int32_t max) {
  const auto number = ReadDecimal(text);
  if (!number) return std::nullopt;
  // The magnitude is bounded by the end of the range on the number's side of zero; the
  // range need not hold zero, so the value is checked against both ends after rounding.
  const std::int64_t limit = number->negative ? -static_cast<std::int64_t>(min) : max;
  if (limit < 0) return std::nullopt;
  const auto magnitude = RoundMagnitude(*number, limit);
  if (!magnitude) return std::nullopt;
  const std::int64_t value = number->negative ? -*magnitude : *magnitude;
  if (value < min || value > max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int16_t> TextToInt16(std::string_view text) {
  const auto value =
      TextToInteger(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

std::optional<std::int32_t> TextToInt32(std::string_view text) {
  return TextToInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::optional<float> TextToSingle(std::string_view text) {
  const auto number = ReadDecimal(text);
  if (!number) return std::nullopt;
  const auto magnitude = NearestSingle({number->digits, number->point_position});
  if (!magnitude) return std::nullopt;
  return number->negative ? -*magnitude : *magnitude;
}

std::optional<std::int32_t> SingleToInt32(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double exact = value;
  double rounded = std::floor(exact);
  const double fraction = exact - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

std::string NumberToText(float value) {
  if (!std::isfinite(value)) return {};
  if (value == 0.0f) return " 0";
  DecimalDigits number = ShortestDigits(value);
  const auto length = static_cast<std::int64_t>(number.digits.size());
  // Zeros cannot stand for the last digits of a whole number: it is written exactly.
  if (number.point_position > length) number = ExactDigits(value);
  std::string text = value > 0 ? " " : "-";
  const std::int64_t point = number.point_position;
  const std::string& digits = number.digits;
  if (point <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<std::int64_t>(digits.size())) {
    text += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  return text;
}

std::string IntegerToText(std::int64_t value) { return std::to_string(value); }

}  // namespace quorvast
