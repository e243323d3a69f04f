#include "windows/design.h"

#include <gtest/gtest.h>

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

TEST(HistoryDesign, ListFitsWithItsMargins) {
  EXPECT_EQ(kHistory.list1.left + kHistory.list1.width + 90, kHistory.client.width);
  EXPECT_EQ(kHistory.list1.top + kHistory.list1.height + 120, kHistory.client.height);
}

}  // namespace
}  // namespace quorvast
