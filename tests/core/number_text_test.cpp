/*
 * Checks the conversions between the text of a setting and a number, in both directions: text to
 * integers, singles and colours, and numbers back to text. Most rules stand in tables that run
 * through one test body each, and the rest are single tests. Two rules run through the reading
 * tests: halves round to the even neighbour, and what does not fit is refused with an empty
 * optional instead of being clamped.
 */
#include "settings/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "values/colour.h"

namespace quorvast {
namespace {

// Both results are held as 32-bit values so that one table can state them side by side. A number
// may be refused for 16 bits and still be read for 32.
struct IntegerCase {
  std::string text;
  std::optional<std::int32_t> int16;  // TextToInt16's result
  std::optional<std::int32_t> int32;  // TextToInt32's result
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TextToIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(TextToIntegerTest, ConvertsOrRefuses) {
  const IntegerCase& c = GetParam();
  const auto int16 = TextToInt16(c.text);
  // The 16-bit result is widened first, so that it has the type of the expected value.
  EXPECT_EQ(int16 ? std::optional<std::int32_t>(*int16) : std::nullopt, c.int16) << "[" << c.text << "]";
  EXPECT_EQ(TextToInt32(c.text), c.int32) << "[" << c.text << "]";
}

constexpr std::nullopt_t no = std::nullopt;

// Rounding comes before the range check: "32767.5" becomes 32768 and is refused for 16 bits, while
// "-32768.5" becomes -32768 and fits. "2.50000000000000000001" has more digits than a double can
// hold; read through a double it would be 2.5 and give 2 instead of 3. The last row passes its
// length of 10, as the string would otherwise end at the NUL before the conversion ever saw it.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToIntegerTest,
    testing::Values(
        IntegerCase{"5475", 5475, 5475}, IntegerCase{" 5475", 5475, 5475}, IntegerCase{"  5475  ", 5475, 5475},
        IntegerCase{"\t7\t", 7, 7}, IntegerCase{"-120", -120, -120}, IntegerCase{"+12", 12, 12},
        IntegerCase{"-0", 0, 0}, IntegerCase{"0.0", 0, 0}, IntegerCase{".5", 0, 0}, IntegerCase{"5.", 5, 5},
        // Halves go to the even neighbour; anything above a half goes up.
        IntegerCase{"2.5", 2, 2}, IntegerCase{"3.5", 4, 4}, IntegerCase{"-2.5", -2, -2}, IntegerCase{"-3.5", -4, -4},
        IntegerCase{"0.5", 0, 0}, IntegerCase{"1.5", 2, 2}, IntegerCase{"2.50000000000000000001", 3, 3},
        IntegerCase{"2.4999999999999999999", 2, 2}, IntegerCase{"7927.5", 7928, 7928},
        IntegerCase{"7926.5", 7926, 7926},
        // Range limits and just outside them.
        IntegerCase{"32767", 32767, 32767}, IntegerCase{"-32768", -32768, -32768}, IntegerCase{"32768", no, 32768},
        IntegerCase{"-32769", no, -32769}, IntegerCase{"32767.5", no, 32768}, IntegerCase{"32767.4", 32767, 32767},
        IntegerCase{"-32768.5", -32768, -32768}, IntegerCase{"-32768.6", no, -32769}, IntegerCase{"40000", no, 40000},
        IntegerCase{"2147483647", no, 2147483647},
        IntegerCase{"-2147483648", no, std::numeric_limits<std::int32_t>::min()}, IntegerCase{"2147483648", no, no},
        IntegerCase{"3000000000", no, no}, IntegerCase{"2147483647.5", no, no},
        IntegerCase{"99999999999999999999999", no, no},
        // Exponents.
        IntegerCase{"1e3", 1000, 1000}, IntegerCase{"2.5E1", 25, 25}, IntegerCase{"1e-1", 0, 0},
        IntegerCase{"1e400", no, no}, IntegerCase{"1e-400", 0, 0}, IntegerCase{"0e999999999999", 0, 0},
        // Text that is not a number.
        IntegerCase{"", no, no}, IntegerCase{"   ", no, no}, IntegerCase{"abc", no, no}, IntegerCase{"12abc", no, no},
        IntegerCase{"-", no, no}, IntegerCase{".", no, no}, IntegerCase{"1e", no, no}, IntegerCase{"1e+", no, no},
        IntegerCase{"&H10", no, no}, IntegerCase{"0x10", no, no}, IntegerCase{"1,000", no, no},
        IntegerCase{"$5", no, no}, IntegerCase{"(5)", no, no}, IntegerCase{"1 2", no, no}, IntegerCase{"--1", no, no},
        IntegerCase{"1..2", no, no}, IntegerCase{"inf", no, no}, IntegerCase{"nan", no, no},
        // The text ends at a NUL, as a value read into a buffer does.
        IntegerCase{std::string("12\0garbage", 10), 12, 12}));

// Texts of ten million zeros between `before` and `after`: more digits than any fixed
// bound on the exponent would cover, so the exponent must still move the point past all.
struct LongTextCase {
  std::string before;
  std::string after;
  std::optional<std::int32_t> value;
};

constexpr std::size_t kZeros = 10'000'000;

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << '"' << c.before << "<zeros>" << c.after << '"'; }

class LongTextTest : public testing::TestWithParam<LongTextCase> {};

TEST_P(LongTextTest, ReadsEveryDigit) {
  const LongTextCase& c = GetParam();
  const std::string text = c.before + std::string(kZeros, '0') + c.after;
  EXPECT_EQ(TextToInt32(text), c.value);
  // The expected single is derived from the integer, as each value in the table is small enough to
  // be exact in both types.
  EXPECT_EQ(TextToSingle(text), c.value ? std::optional<float>(static_cast<float>(*c.value)) : std::nullopt);
}

// In the first row the 5 is digit 10,000,001 after the point, and the exponent of 10,000,001 moves
// the point just behind it, which gives 5. The second row undoes its zeros in the same way. In the
// last two the exponent is far larger than the number of zeros, so the value overflows and is
// refused, or shrinks to 0.
INSTANTIATE_TEST_SUITE_P(Table, LongTextTest,
                         testing::Values(LongTextCase{"0.", "5e" + std::to_string(kZeros + 1), 5},
                                         LongTextCase{"5", "e-" + std::to_string(kZeros), 5},
                                         LongTextCase{"0.", "1e99999999999", no},
                                         LongTextCase{"1", "e-99999999999", 0}));

// Both limits belong to the range. A range with min above max holds nothing.
struct RangeCase {
  std::string text;
  std::int32_t min;
  std::int32_t max;
  std::optional<std::int32_t> value;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.min << ".." << c.max; }

class TextToIntegerRangeTest : public testing::TestWithParam<RangeCase> {};

// The rounded value is what has to lie in the range. "0.5" becomes 0 and is refused in 1..10, and
// "1.5" becomes 2, so it is refused in 1..1 but accepted in 2..2.
TEST_P(TextToIntegerRangeTest, GivesOnlyWhatLiesInTheRange) {
  const RangeCase& c = GetParam();
  EXPECT_EQ(TextToInteger(c.text, c.min, c.max), c.value);
}

// Ranges that do not hold zero bound the value at both ends.
INSTANTIATE_TEST_SUITE_P(Table, TextToIntegerRangeTest,
                         testing::Values(RangeCase{"5", 1, 10, 5}, RangeCase{"5", 7, 10, no},
                                         RangeCase{"12", 7, 10, no}, RangeCase{"-5", -10, -1, -5},
                                         RangeCase{"-5", -10, -7, no}, RangeCase{"-12", -10, -7, no},
                                         RangeCase{"0.4", 1, 10, no}, RangeCase{"-0.4", -10, -1, no},
                                         RangeCase{"0.5", 1, 10, no}, RangeCase{"1.5", 1, 1, no},
                                         RangeCase{"1.5", 2, 2, 2}, RangeCase{"2", 3, 1, no}, RangeCase{"0", 0, 0, 0},
                                         RangeCase{"-0", 0, 0, 0}));

// A number that is not negative gets a blank where the minus sign would stand. An empty text means
// that the value has no written form, as for NaN and infinity.
struct NumberTextCase {
  float value;
  std::string text;
};

void PrintTo(const NumberTextCase& c, std::ostream* os) { *os << c.value; }

class NumberToTextTest : public testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberToTextTest, WritesTheFileForm) {
  const NumberTextCase& c = GetParam();
  EXPECT_EQ(NumberToText(c.value), c.text);
  // An empty text cannot be read back, so only the others make the round trip. Negative zero
  // passes although it is written as " 0", because the two zeros compare equal.
  if (!c.text.empty()) {
    EXPECT_EQ(TextToSingle(c.text), c.value) << "reads back";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NumberToTextTest,
                         testing::Values(NumberTextCase{5475, " 5475"}, NumberTextCase{7785, " 7785"},
                                         NumberTextCase{0, " 0"}, NumberTextCase{-0.0f, " 0"},
                                         NumberTextCase{-120, "-120"}, NumberTextCase{7927.5f, " 7927.5"},
                                         NumberTextCase{-0.25f, "-0.25"}, NumberTextCase{0.1f, " 0.1"},
                                         NumberTextCase{1234567, " 1234567"}, NumberTextCase{40000, " 40000"},
                                         NumberTextCase{std::numeric_limits<float>::quiet_NaN(), ""},
                                         NumberTextCase{std::numeric_limits<float>::infinity(), ""}));

TEST(TextToSingle, RoundsToNearestSingle) {
  EXPECT_EQ(TextToSingle("16777215"), 16777215.0f);
  // 16777217 is 2^24 + 1, one bit more than a single holds. It lies halfway between 16777216 and
  // 16777218.
  EXPECT_EQ(TextToSingle("16777217"), 16777216.0f);  // not representable: nearest even
  EXPECT_EQ(TextToSingle(" 255 "), 255.0f);
  EXPECT_EQ(TextToSingle("1e38"), 1e38f);
  EXPECT_EQ(TextToSingle("1e39"), std::nullopt);
  EXPECT_EQ(TextToSingle("1e400"), std::nullopt);
  EXPECT_EQ(TextToSingle("1e-400"), 0.0f);
  // Too small for single precision, even where the digits stand above the cut-off of 1e-60.
  EXPECT_EQ(TextToSingle("1e-50"), 0.0f);
  EXPECT_EQ(TextToSingle("-55e-55"), 0.0f);
  EXPECT_EQ(TextToSingle("7e-46"), 0.0f);  // below half the smallest single
  // The smallest single is about 1.4e-45. 1e-45 is more than half of it and rounds up, while 7e-46
  // lies just below half and gives zero.
  EXPECT_EQ(TextToSingle("1e-45"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(TextToSingle("1e-39"), 1e-39f);
  EXPECT_EQ(TextToSingle("abc"), std::nullopt);
  EXPECT_EQ(TextToSingle(""), std::nullopt);
}

TEST(SingleToInt32, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(SingleToInt32(2.5f), 2);
  EXPECT_EQ(SingleToInt32(3.5f), 4);
  EXPECT_EQ(SingleToInt32(-2.5f), -2);
  EXPECT_EQ(SingleToInt32(2.6f), 3);
  // -2^31 is exactly the smallest 32-bit integer and fits; +2^31 is one more than the largest and
  // does not.
  EXPECT_EQ(SingleToInt32(-2147483648.0f), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(SingleToInt32(2147483648.0f), std::nullopt);
  EXPECT_EQ(SingleToInt32(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(SingleToInt32(std::numeric_limits<float>::infinity()), std::nullopt);
}

// Unlike NumberToText, this puts no blank before a number that is not negative.
TEST(IntegerToText, HasNoBlanks) {
  EXPECT_EQ(IntegerToText(255), "255");
  EXPECT_EQ(IntegerToText(16777215), "16777215");
  EXPECT_EQ(IntegerToText(0), "0");
  EXPECT_EQ(IntegerToText(-1), "-1");
}

TEST(TextToColour, AcceptsRgbAndSystemColoursOnly) {
  EXPECT_EQ(TextToColour("255"), 255u);
  EXPECT_EQ(TextToColour("16777215"), 0xFFFFFFu);
  EXPECT_EQ(TextToColour("254.5"), 254u);
  EXPECT_EQ(TextToColour("16777216"), std::nullopt);          // no such RGB value
  // Singles just below 2^31 in size are 128 apart, so -2147483640 is read as -2147483648. Its low
  // bits are lost, and only the flag remains.
  EXPECT_EQ(TextToColour("-2147483640"), kSystemColourFlag);  // single precision: 0x80000000
  EXPECT_EQ(TextToColour("-1"), std::nullopt);
  EXPECT_EQ(TextToColour("red"), std::nullopt);
  EXPECT_EQ(TextToColour(""), std::nullopt);
}

}  // namespace
}  // namespace quorvast
