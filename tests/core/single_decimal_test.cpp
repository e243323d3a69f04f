// The settings' conversions between text and single precision against the standard
// library's own, which the program does not link: every value, both ways.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "settings/number_text.h"

namespace quorvast {
namespace {

std::optional<float> LibraryReads(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Out of range both ways: below the smallest single it is zero to us.
    if (std::abs(std::stod(text)) < 1) return text.starts_with('-') ? -0.0f : 0.0f;
    return std::nullopt;
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::string LibraryWrites(float value) {
  char buffer[128];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  EXPECT_EQ(error, std::errc());
  std::string text(buffer, end);
  return value == 0 ? " 0" : (value > 0 ? " " : "") + text;
}

void ExpectSameRead(const std::string& text) {
  const auto ours = TextToSingle(text);
  const auto library = LibraryReads(text);
  ASSERT_EQ(ours.has_value(), library.has_value()) << text;
  // Our reading gives zero its plus sign ("-0" is 0).
  if (ours && *ours != 0) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*ours), std::bit_cast<std::uint32_t>(*library)) << text;
  }
  if (ours && *ours == 0) {
    ASSERT_EQ(*library, 0.0f) << text;
  }
}

TEST(SingleDecimalTest, WritesEverySingleAsTheLibraryDoes) {
  std::mt19937 random(1440);
  for (int round = 0; round < 20000; ++round) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(NumberToText(value), LibraryWrites(value)) << std::bit_cast<std::uint32_t>(value);
  }
  for (const float value : {1.0f, 16777216.0f, 16777217.0f, 1e30f, 0.1f, 7927.5f, 8571.429f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()}) {
    EXPECT_EQ(NumberToText(value), LibraryWrites(value)) << value;
  }
}

TEST(SingleDecimalTest, ReadsEveryTextAsTheLibraryDoes) {
  std::mt19937 random(5475);
  for (int round = 0; round < 20000; ++round) {
    // Any digits at any scale, from far below the smallest single to past the largest.
    std::string text = random() % 2 ? "-" : "";
    const std::size_t length = 1 + random() % 30;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + random() % 10);
    text += "e" + std::to_string(static_cast<int>(random() % 110) - 70);
    ExpectSameRead(text);
  }
}

// "1.2500" as "1.2499": the digits one unit of their last place less (not zero).
std::string OneUnitLess(std::string digits) {
  std::size_t at = digits.size();
  while (at-- > 0) {
    if (digits[at] == '.') continue;
    if (digits[at] != '0') break;
    digits[at] = '9';
  }
  --digits[at];
  return digits;
}

TEST(SingleDecimalTest, ReadsThePointsHalfwayBetweenSinglesAsTheLibraryDoes) {
  std::mt19937 random(7785);
  for (int round = 0; round < 5000; ++round) {
    const auto bits = static_cast<std::uint32_t>(random() % 0x7F7FFFFF);
    // Halfway between two singles, exactly, and just off it on either side.
    const double halfway =
        (static_cast<double>(std::bit_cast<float>(bits)) + static_cast<double>(std::bit_cast<float>(bits + 1))) / 2;
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, halfway, std::chars_format::scientific, 160).ptr;
    const std::string exact(buffer, end);
    const auto e = exact.find('e');
    ExpectSameRead(exact);
    ExpectSameRead(exact.substr(0, e) + "1" + exact.substr(e));
    ExpectSameRead(OneUnitLess(exact.substr(0, e)) + exact.substr(e));
  }
}

}  // namespace
}  // namespace quorvast
