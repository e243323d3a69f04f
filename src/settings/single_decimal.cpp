#include "settings/single_decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <span>

namespace quorvast {
namespace {

// The numbers that the conversions of a single make stay below 800 bits: at most 150
// significant digits (499 bits) times 10^38 (127 bits) shifted by 150 bits, or a
// 25-bit mantissa times 10^195 (648 bits), or times 5^149 (346 bits). Room for 1,024
// bits in the number itself, so that none of them allocates.
constexpr std::size_t kRoomInLimbs = 32;

// A natural number below 2^1024, for exact comparisons and digits. Growing past that
// bound is a fault of this file's arithmetic: it ends the program.
class Natural {
 public:
  explicit Natural(std::uint64_t value = 0) {
    for (; value != 0; value >>= 32) Push(static_cast<std::uint32_t>(value));
  }

  // Nine digits at a time: the largest power of ten that fits a limb.
  static Natural FromDigits(std::string_view digits) {
    Natural number;
    while (!digits.empty()) {
      const std::size_t length = std::min<std::size_t>(digits.size(), 9);
      std::uint32_t factor = 1;
      std::uint32_t chunk = 0;
      for (const char digit : digits.substr(0, length)) {
        factor *= 10;
        chunk = chunk * 10 + static_cast<std::uint32_t>(digit - '0');
      }
      number.MultiplyAdd(factor, chunk);
      digits.remove_prefix(length);
    }
    return number;
  }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : Limbs()) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) Push(static_cast<std::uint32_t>(carry));
  }

  // `base` is 2 to 10; the factor is applied in the largest powers that fit a limb.
  void MultiplyByPowerOf(std::uint32_t base, std::int64_t exponent) {
    std::uint32_t chunk = 1;
    int chunk_exponent = 0;
    while (std::uint64_t{chunk} * base <= 0xFFFFFFFFu) chunk *= base, ++chunk_exponent;
    for (; exponent >= chunk_exponent; exponent -= chunk_exponent) MultiplyAdd(chunk, 0);
    for (; exponent > 0; --exponent) MultiplyAdd(base, 0);
  }

  void ShiftLeft(std::int64_t bits) {
    if (size_ == 0 || bits <= 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    if (size_ + whole > kRoomInLimbs) std::abort();
    std::copy_backward(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(size_),
                       limbs_.begin() + static_cast<std::ptrdiff_t>(size_ + whole));
    std::fill_n(limbs_.begin(), whole, 0u);
    size_ += whole;
    const int rest = static_cast<int>(bits % 32);
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : Limbs()) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) Push(carry);
  }

  // The decimal digits, without leading zeros; empty for zero.
  // Nine digits for each division, the last first.
  std::string Digits() const {
    constexpr std::uint32_t kBillion = 1'000'000'000;
    Natural rest = *this;
    std::string digits;
    while (rest.size_ != 0) {
      std::uint64_t remainder = 0;
      for (std::size_t i = rest.size_; i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | rest.limbs_[i];
        rest.limbs_[i] = static_cast<std::uint32_t>(current / kBillion);
        remainder = current % kBillion;
      }
      while (rest.size_ != 0 && rest.limbs_[rest.size_ - 1] == 0) --rest.size_;
      for (int i = 0; i < 9 && (rest.size_ != 0 || remainder != 0); ++i, remainder /= 10) {
        digits.push_back(static_cast<char>('0' + remainder % 10));
      }
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
  }

  friend int Compare(const Natural& a, const Natural& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (std::size_t i = a.size_; i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::span<std::uint32_t> Limbs() { return std::span(limbs_).first(size_); }
  void Push(std::uint32_t limb) {
    if (size_ == kRoomInLimbs) std::abort();
    limbs_[size_++] = limb;
  }

  std::size_t size_ = 0;                             // limbs in use
  std::array<std::uint32_t, kRoomInLimbs> limbs_{};  // least significant first, no zero at the top
};

// A positive single, or zero, as mantissa times 2 to the power exponent.
struct BinaryValue {
  std::uint32_t mantissa;
  std::int64_t exponent;
};

constexpr std::uint32_t kInfinityBits = 0x7F800000;

BinaryValue ValueOfBits(std::uint32_t bits) {
  const std::uint32_t biased = bits >> 23;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return {fraction, -149};
  return {fraction | 0x800000, static_cast<std::int64_t>(biased) - 150};
}

// The digits, past leading and trailing zeros, and where their point lies.
DecimalDigits Trimmed(const DecimalDigits& number) {
  const auto first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  const auto last = number.digits.find_last_not_of('0');
  return {number.digits.substr(first, last - first + 1), number.point_position - static_cast<std::int64_t>(first)};
}

// Beyond this many significant digits only whether there are more counts: every point
// halfway between two singles is written exactly in fewer.
constexpr std::size_t kSignificantDigits = 150;

// A decimal number as a fraction of two integers, exactly, for comparisons with the
// points halfway between singles: its digits times the power of ten when that is
// whole, else over it; and whether digits that are not zero were dropped. The powers of
// ten are taken once, and those of two once for each exponent, as the comparisons of
// one reading mostly share it.
class ScaledDecimal {
 public:
  explicit ScaledDecimal(const DecimalDigits& trimmed) {
    const std::size_t kept = std::min(trimmed.digits.size(), kSignificantDigits);
    const std::int64_t power_of_ten = trimmed.point_position - static_cast<std::int64_t>(kept);
    numerator_ = Natural::FromDigits(std::string_view(trimmed.digits).substr(0, kept));
    more_ = trimmed.digits.size() > kept;
    if (power_of_ten >= 0) {
      numerator_.MultiplyByPowerOf(10, power_of_ten);
    } else {
      denominator_.MultiplyByPowerOf(10, -power_of_ten);
    }
  }

  // How the number compares with the point halfway above the single of `bits`,
  // (2 mantissa + 1) times 2 to the power exponent - 1.
  int CompareWithHalfwayAbove(std::uint32_t bits) {
    const BinaryValue value = ValueOfBits(bits);
    const std::int64_t power_of_two = value.exponent - 1;
    if (!shifted_for_ || *shifted_for_ != power_of_two) {
      left_ = numerator_;
      right_unit_ = denominator_;
      if (power_of_two >= 0) {
        right_unit_.ShiftLeft(power_of_two);
      } else {
        left_.ShiftLeft(-power_of_two);
      }
      shifted_for_ = power_of_two;
    }
    Natural right = right_unit_;
    right.MultiplyAdd(2 * value.mantissa + 1, 0);
    const int order = Compare(left_, right);
    return order == 0 && more_ ? 1 : order;
  }

 private:
  Natural numerator_;
  Natural denominator_{1};
  bool more_ = false;
  // The two sides but for the mantissa, for the exponent `shifted_for_`.
  std::optional<std::int64_t> shifted_for_;
  Natural left_;
  Natural right_unit_;
};

// 10 to the power `exponent` (from -62 to 39 here), by squaring: within a few units of
// a double's last place, more than a single's guess needs. The runtime's pow would
// add 2 KB to the Windows program.
double PowerOfTen(std::int64_t exponent) {
  double power = 1;
  double square = 10;
  for (auto left = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent); left != 0;
       left >>= 1, square *= square) {
    if (left % 2 != 0) power *= square;
  }
  return exponent < 0 ? 1 / power : power;
}

// A first guess, within a few units of the last place.
std::uint32_t EstimateBits(const DecimalDigits& trimmed) {
  const std::size_t used = std::min<std::size_t>(trimmed.digits.size(), 17);
  double leading = 0;
  for (std::size_t i = 0; i < used; ++i) leading = leading * 10 + (trimmed.digits[i] - '0');
  const double estimate = leading * PowerOfTen(trimmed.point_position - static_cast<std::int64_t>(used));
  const float single = estimate > 3.4e38 ? 3.4e38f : static_cast<float>(estimate);
  return std::bit_cast<std::uint32_t>(single);
}

}  // namespace

std::optional<float> NearestSingle(const DecimalDigits& number) {
  const DecimalDigits trimmed = Trimmed(number);
  // Below 1e-46 lies under half the smallest single; from 1e39 on, past the largest.
  if (trimmed.digits.empty() || trimmed.point_position < -45) return 0.0f;
  if (trimmed.point_position > 39) return std::nullopt;
  ScaledDecimal scaled(trimmed);
  std::uint32_t bits = EstimateBits(trimmed);
  for (;;) {
    const int above = scaled.CompareWithHalfwayAbove(bits);
    if (above > 0 || (above == 0 && bits % 2 != 0)) {
      if (++bits == kInfinityBits) return std::nullopt;
      continue;
    }
    if (bits == 0) break;
    const int below = scaled.CompareWithHalfwayAbove(bits - 1);
    if (below < 0 || (below == 0 && bits % 2 != 0)) {
      --bits;
      continue;
    }
    break;
  }
  return std::bit_cast<float>(bits);
}

DecimalDigits ExactDigits(float value) {
  const BinaryValue binary = ValueOfBits(std::bit_cast<std::uint32_t>(std::fabs(value)));
  Natural integer(binary.mantissa);
  std::int64_t power_of_ten = 0;
  if (binary.exponent >= 0) {
    integer.ShiftLeft(binary.exponent);
  } else {
    // m / 2^k is m * 5^k / 10^k.
    integer.MultiplyByPowerOf(5, -binary.exponent);
    power_of_ten = binary.exponent;
  }
  const std::string digits = integer.Digits();
  return Trimmed({digits, static_cast<std::int64_t>(digits.size()) + power_of_ten});
}

namespace {

// The decimals of `length` significant digits next to `exact` (trimmed, more digits than
// `length`): `down` cut off after them, `up` one unit more in the last of them.
struct Neighbours {
  DecimalDigits down;
  DecimalDigits up;
};

Neighbours NeighboursOf(const DecimalDigits& exact, std::size_t length) {
  Neighbours near{{exact.digits.substr(0, length), exact.point_position}, {}};
  near.up = near.down;
  std::size_t at = length;
  while (at > 0 && near.up.digits[at - 1] == '9') near.up.digits[--at] = '0';
  if (at == 0) {
    near.up.digits.insert(near.up.digits.begin(), '1');
    ++near.up.point_position;
  } else {
    ++near.up.digits[at - 1];
  }
  return near;
}

// Nine significant digits tell every single apart.
constexpr std::size_t kDigitsOfAnySingle = 9;

}  // namespace

DecimalDigits ShortestDigits(float value) {
  const float magnitude = std::fabs(value);
  const DecimalDigits exact = ExactDigits(magnitude);
  const auto reads_back = [magnitude](const DecimalDigits& candidate) { return NearestSingle(candidate) == magnitude; };
  // Whether some decimal of `length` digits reads back. Once one does, one of every
  // greater length does too (its neighbours lie between the shorter ones and the value),
  // so the fewest digits are found by halving the lengths in question.
  const auto any_reads_back = [&](std::size_t length) {
    const Neighbours near = NeighboursOf(exact, length);
    return reads_back(near.down) || reads_back(near.up);
  };
  // A length known to read back, or the exact digits' own.
  std::size_t enough = std::min(exact.digits.size(), kDigitsOfAnySingle);
  if (enough < exact.digits.size() && !any_reads_back(enough)) enough = exact.digits.size();
  std::size_t fewest = 1;
  while (fewest < enough) {
    const std::size_t middle = fewest + (enough - fewest) / 2;
    if (any_reads_back(middle)) {
      enough = middle;
    } else {
      fewest = middle + 1;
    }
  }
  if (fewest >= exact.digits.size()) return exact;
  const Neighbours near = NeighboursOf(exact, fewest);
  const bool down_reads_back = reads_back(near.down);
  const bool up_reads_back = reads_back(near.up);
  if (down_reads_back != up_reads_back) return Trimmed(down_reads_back ? near.down : near.up);
  // Both: the nearer, and of two as near the even one.
  const std::string_view rest = std::string_view(exact.digits).substr(fewest);
  const int against_half = rest[0] != '5' ? (rest[0] < '5' ? -1 : 1) : (rest.size() > 1 ? 1 : 0);
  const bool even_down = (near.down.digits.back() - '0') % 2 == 0;
  return Trimmed(against_half < 0 || (against_half == 0 && even_down) ? near.down : near.up);
}

}  // namespace quorvast
