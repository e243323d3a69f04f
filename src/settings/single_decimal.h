// Exact conversions between decimal numbers and single-precision values, done with
// integers only, so that they give the same result on every machine and need none of
// the runtime's floating-point text code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

// A decimal number without its sign: 0.DIGITS times 10 to the power `point_position`
// ("12.5" is digits "125" at point position 2; "0.05" is "5" at -1). `digits` holds
// only '0' to '9'; leading and trailing zeros are allowed. Empty digits are zero.
struct DecimalDigits {
  std::string digits;
  std::int64_t point_position = 0;
};

// The single-precision value nearest to the number, a tie to the one with the even
// last bit: 0 for numbers below half the smallest value, nothing for numbers that would
// round past the largest one (about 3.4e38). Any number of digits is read exactly.
std::optional<float> NearestSingle(const DecimalDigits& number);

// The exact value of `value` (finite, its sign ignored), without trailing zeros. Zero
// gives empty digits.
DecimalDigits ExactDigits(float value);

// The fewest significant digits that NearestSingle reads back as `value` (finite, its
// sign ignored); of two such, the one nearer to `value`, and of two as near, the one
// with the even last digit. Zero gives empty digits.
DecimalDigits ShortestDigits(float value);

}  // namespace quorvast
