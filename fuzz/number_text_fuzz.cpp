// Fuzz target: the number conversions. The input is read as text by every reading
// function, and checked against the C library's own reading of the same grammar; its
// first bytes, and the numbers read, are written as text and read back.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "property_check.h"
#include "settings/number_text.h"
#include "values/colour.h"

namespace quorvast::fuzz {
namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view DigitsAt(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return text.substr(pos, end - pos);
}

// What the grammar of number_text.h makes of a text, found without the conversions'
// own reader: the number without its blanks, which the C library reads as well, and
// how many significant digits it has.
struct GrammarMatch {
  std::string number;
  std::size_t significant_digits = 0;
};

std::optional<GrammarMatch> MatchGrammar(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view number = text.substr(first, text.find_last_not_of(" \t") + 1 - first);

  std::size_t pos = number.starts_with('+') || number.starts_with('-') ? 1 : 0;
  const std::string_view whole = DigitsAt(number, pos);
  pos += whole.size();
  std::string_view fraction;
  if (pos < number.size() && number[pos] == '.') {
    fraction = DigitsAt(number, ++pos);
    pos += fraction.size();
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (pos < number.size() && (number[pos] == 'e' || number[pos] == 'E')) {
    ++pos;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) ++pos;
    const std::string_view exponent = DigitsAt(number, pos);
    if (exponent.empty()) return std::nullopt;
    pos += exponent.size();
  }
  if (pos != number.size()) return std::nullopt;

  const std::string digits = std::string(whole) + std::string(fraction);
  const std::size_t leading = digits.find_first_not_of('0');
  const std::size_t significant = leading == std::string::npos ? 0 : digits.find_last_not_of('0') + 1 - leading;
  return GrammarMatch{std::string(number), significant};
}

// The number rounded to the nearest integer, a half to even, through the C library's
// long double. Its 64-bit significand decides every such rounding exactly when the
// number has at most 18 significant digits; nothing for longer numbers.
std::optional<long double> ReferenceRounded(const GrammarMatch& match) {
  if (match.significant_digits > 18) return std::nullopt;
  return std::nearbyint(std::strtold(match.number.c_str(), nullptr));
}

std::optional<std::int32_t> WithinRange(long double rounded, std::int32_t min, std::int32_t max) {
  if (rounded < min || rounded > max) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

// SingleToInt32 as the C library rounds: to nearest, a half to even.
std::optional<std::int32_t> ReferenceSingleToInt32(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  return WithinRange(std::nearbyint(static_cast<long double>(value)), kInt32Min, kInt32Max);
}

// The integer rounded to a single. Through memory: x87 code (32-bit Windows) may keep a
// cast's result with more precision than a single has.
float NearestSingle(std::int64_t value) {
  volatile float single = static_cast<float>(value);
  return single;
}

std::optional<std::int32_t> Widened(std::optional<std::int16_t> value) {
  if (!value) return std::nullopt;
  return *value;
}

void CheckReading(std::string_view text, std::uint64_t hash, const PropertyCheck& check) {
  const std::optional<GrammarMatch> match = MatchGrammar(text);
  const std::optional<std::int32_t> int16 = Widened(TextToInt16(text));
  const std::optional<std::int32_t> int32 = TextToInt32(text);
  const std::optional<float> single = TextToSingle(text);
  const std::optional<Colour> colour = TextToColour(text);
  // Ranges that do and do not hold zero, and one that holds nothing; each input is read
  // in one of them, as reading costs as much as all the other checks of a long input.
  static constexpr std::int32_t kRanges[][2] = {{0, 0}, {1, 100}, {-100, -1}, {-5, 5}, {10, 3}, {kInt32Min, -1}};
  const auto& range = kRanges[Picked(hash, std::size(kRanges))];

  if (!match) {
    check(!int16 && !int32 && !single && !colour, "text outside the grammar is refused");
    check(!TextToInteger(text, range[0], range[1]), "text outside the grammar");
    return;
  }

  char* end = nullptr;
  const float reference = std::strtof(match->number.c_str(), &end);
  check(end == match->number.c_str() + match->number.size(), "the C library reads the whole number");
  if (std::isinf(reference)) {
    check(!single, "TextToSingle refuses a magnitude beyond single precision");
  } else {
    check(single == reference, "TextToSingle gives the nearest single");
  }

  if (const std::optional<long double> rounded = ReferenceRounded(*match)) {
    check(int32 == WithinRange(*rounded, kInt32Min, kInt32Max), "TextToInt32 rounds to nearest, a half to even");
    check(int16 == WithinRange(*rounded, -32768, 32767), "TextToInt16 rounds to nearest, a half to even");
  }
  check(int16 == (int32 && *int32 >= -32768 && *int32 <= 32767 ? int32 : std::nullopt),
        "TextToInt16 is TextToInt32 where it fits 16 bits");

  if (int32) {
    const bool inside = *int32 >= range[0] && *int32 <= range[1];
    check(TextToInteger(text, range[0], range[1]) == (inside ? int32 : std::nullopt),
          "TextToInteger gives what lies in its range and nothing else");
    check(TextToInteger(text, *int32, *int32) == int32, "TextToInteger accepts a range of the value alone");
    if (*int32 < kInt32Max) check(!TextToInteger(text, *int32 + 1, kInt32Max), "TextToInteger: a range above it");
    if (*int32 > kInt32Min) check(!TextToInteger(text, kInt32Min, *int32 - 1), "TextToInteger: a range below it");
    // Both round the same number: they lie within half a unit and half a single's step.
    check(single.has_value(), "a number that fits 32 bits fits single precision");
    const float magnitude = std::fabs(*single);
    const double step = static_cast<double>(std::nextafter(magnitude, INFINITY) - magnitude);
    check(std::fabs(static_cast<double>(*int32) - static_cast<double>(*single)) <= 0.5 + step / 2,
          "TextToInt32 and TextToSingle round the same number");
  } else {
    check(!single || std::fabs(*single) >= 2147483648.0f, "TextToInt32 refuses only what rounds outside 32 bits");
    check(!TextToInteger(text, range[0], range[1]), "outside 32 bits");
  }

  std::optional<Colour> expected_colour;
  if (const auto bits = single ? SingleToInt32(*single) : std::nullopt) {
    if (IsValidColour(static_cast<Colour>(*bits))) expected_colour = static_cast<Colour>(*bits);
  }
  check(colour == expected_colour, "TextToColour is the single rounded to 32 bits, when it names a colour");
}

// The digits and point of a decimal with one more unit in its last place.
std::string PlusOneInLastPlace(std::string decimal) {
  for (std::size_t i = decimal.size(); i-- > 0;) {
    if (decimal[i] == '.') continue;
    if (decimal[i] != '9') {
      ++decimal[i];
      return decimal;
    }
    decimal[i] = '0';
  }
  return "1" + decimal;
}

void CheckNumberToText(float value, const PropertyCheck& check) {
  check(SingleToInt32(value) == ReferenceSingleToInt32(value), "SingleToInt32 rounds to nearest, a half to even");
  const std::string text = NumberToText(value);
  if (!std::isfinite(value)) {
    check(text.empty(), "NaN and infinities have no text");
    return;
  }
  check(text.size() >= 2 && text[0] == (value < 0 ? '-' : ' '),
        "a space in front of zero and positive values, a minus sign in front of negative ones");
  const std::string magnitude = text.substr(1);
  const std::size_t point = magnitude.find('.');
  const std::string whole = magnitude.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : magnitude.substr(point + 1);
  check(!whole.empty() && DigitsAt(whole, 0).size() == whole.size() && (whole == "0" || whole[0] != '0'),
        "the whole part is plain digits");
  check((point != std::string::npos) == (value != std::trunc(value)), "decimals only when there is a fraction");
  check(DigitsAt(fraction, 0).size() == fraction.size() && !fraction.ends_with('0'), "the fraction is plain digits");
  check(point == std::string::npos || !fraction.empty(), "a point has digits after it");
  check(TextToSingle(text) == value, "the text reads back as the same single");
  check(std::strtof(text.c_str(), nullptr) == value, "the C library reads the text as the same single");

  if (!fraction.empty()) {
    // The two decimals with one digit less on either side of the text: neither reads back
    // as the value, or the text would not be the shortest.
    const std::string sign = value < 0 ? "-" : "";
    std::string shorter = whole;
    if (fraction.size() > 1) shorter += "." + fraction.substr(0, fraction.size() - 1);
    check(TextToSingle(sign + shorter) != value && TextToSingle(sign + PlusOneInLastPlace(shorter)) != value,
          "the fewest decimals that read back");
  }
}

void CheckIntegerToText(std::int64_t value, const PropertyCheck& check) {
  const std::string text = IntegerToText(value);
  const std::string_view digits = std::string_view(text).substr(value < 0 ? 1 : 0);
  check(text.starts_with('-') == (value < 0), "a minus sign exactly in front of negative values");
  check(!digits.empty() && DigitsAt(digits, 0).size() == digits.size() && (digits == "0" || digits[0] != '0'),
        "plain digits, no blanks");
  errno = 0;
  check(std::strtoll(text.c_str(), nullptr, 10) == value && errno == 0, "the C library reads the same integer");
  const bool fits = value >= kInt32Min && value <= kInt32Max;
  check(TextToInt32(text) == (fits ? std::optional(static_cast<std::int32_t>(value)) : std::nullopt),
        "TextToInt32 reads the integer back, or refuses it outside 32 bits");
  check(TextToSingle(text) == NearestSingle(value), "TextToSingle reads the integer as its nearest single");
}

void CheckNumbers(std::string_view input) {
  const PropertyCheck check(input);
  const std::uint64_t hash = InputHash(input);
  CheckReading(input, hash, check);

  if (input.size() >= sizeof(std::int64_t)) {
    std::int64_t bits = 0;
    std::memcpy(&bits, input.data(), sizeof bits);
    CheckIntegerToText(bits, check);
  }
  const std::optional<std::int32_t> integer = TextToInt32(input);
  if (integer) CheckIntegerToText(*integer, check);
  // Writing a single as text costs many times what all the rest costs: one input in
  // eight has a single written, the number read, else the one its first bytes hold.
  constexpr std::uint64_t kWrittenOnceIn = 8;
  if ((hash >> 32) % kWrittenOnceIn != 0) return;  // the upper half: the lower picks the range
  if (const std::optional<float> single = TextToSingle(input)) {
    CheckNumberToText(*single, check);
  } else if (input.size() >= sizeof(float)) {
    float bits = 0;
    std::memcpy(&bits, input.data(), sizeof bits);
    CheckNumberToText(bits, check);
  }
}

}  // namespace
}  // namespace quorvast::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::CheckNumbers(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
