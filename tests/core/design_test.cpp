#include "values/design.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvast {
namespace {

TEST(TwipsToPixels, BoxIsExactAt96Dpi) {
  EXPECT_EQ(TwipsToPixels(kCmdLine.window.width, 96), 254);
  EXPECT_EQ(TwipsToPixels(kCmdLine.window.height, 96), 23);
  EXPECT_EQ(TwipsToPixels(kCmdLine.text1.width, 96), 253);
  EXPECT_EQ(TwipsToPixels(kCmdLine.text1.height, 96), 22);
  // The default button starts beyond the window's right edge.
  EXPECT_GT(TwipsToPixels(kCmdLine.command1.left, 96), TwipsToPixels(kCmdLine.window.width, 96));
}

TEST(TwipsToPixels, ScalesWithDpi) {
  EXPECT_EQ(TwipsToPixels(3810, 144), 381);
  EXPECT_EQ(TwipsToPixels(345, 144), 35);  // 34.5 rounds away from zero
  EXPECT_EQ(TwipsToPixels(3810, 192), 508);
  EXPECT_EQ(TwipsToPixels(-120, 96), -8);
  EXPECT_EQ(PixelsToTwips(365, 96), 5475.0f);
  EXPECT_EQ(PixelsToTwips(2, 144), 20.0f);
}

TEST(TwipsToPixels, JunkPositionsAndDpisStayWithinTheirRanges) {
  constexpr float kHugeTwips = 2147483647.0f;  // a top of 2^31 - 1 in the settings file
  const struct {
    float twips;
    int dpi;
    int pixels;
  } cases[] = {
      {kHugeTwips, 96, 143165577},  // within the range, as it is
      {kHugeTwips, 2147483647, kFarthestPixel},
      {-kHugeTwips, 2147483647, -kFarthestPixel},
      {kHugeTwips, -2147483647 - 1, 1491308},  // a DPI of 2^31 read as an int: the lowest
      {1440, 0, 1},                            // a DPI of 0 counts as 1
      {1440, -96, 1},
      {1440, 2147483647, kHighestDpi},
      {std::numeric_limits<float>::infinity(), 96, kFarthestPixel},
      {std::numeric_limits<float>::quiet_NaN(), 96, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
  EXPECT_EQ(PixelsToTwips(1, 0), 1440.0f);
  EXPECT_EQ(ClampedDpi(2147483648LL), kHighestDpi);  // 2^31 as the system's unsigned DPI
  EXPECT_EQ(ClampedDpi(0), kLowestDpi);
  EXPECT_EQ(PixelsToTwips(2147483647, 2147483647), static_cast<float>(2147483647.0 * 1440 / kHighestDpi));
  // Two converted values add up within an int.
  EXPECT_LT(TwipsToPixels(kHugeTwips, kHighestDpi), std::numeric_limits<int>::max() / 2);
}

TEST(HistoryDesign, ListFitsWithItsMargins) {
  EXPECT_EQ(kHistory.list1.left + kHistory.list1.width + 90, kHistory.client.width);
  EXPECT_EQ(kHistory.list1.top + kHistory.list1.height + 120, kHistory.client.height);
}

}  // namespace
}  // namespace quorvast
