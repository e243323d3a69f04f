// The main window on the real FLTK windows: its shape, what the desktop is told of
// it, the focus, and its colours.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <algorithm>

#include "support/box_fixture.h"
#include "values/design.h"

namespace quorvast::testing_support {
namespace {

using BoxWindow = BoxTest;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(BoxWindow, HasTheDesignShapeAtTheScreensDpi) {
  // The expected sizes below are worked out with 100, so another resolution ends the test here.
  ASSERT_EQ(dpi(), 100) << "Xvfb's physical resolution, with no Xft.dpi set";
  const ScreenRect expected{TwipsToPixels(kCmdLine.window.left, 100), TwipsToPixels(kCmdLine.window.top, 100),
                            TwipsToPixels(kCmdLine.window.width, 100), TwipsToPixels(kCmdLine.window.height, 100)};
  EXPECT_EQ(BoxOnScreen(), expected);
  const Fl_Input& text1 = box().text1();
  EXPECT_EQ(text1.x(), 0);
  EXPECT_EQ(text1.y(), 0);
  EXPECT_EQ(text1.w(), TwipsToPixels(kCmdLine.text1.width, 100));
  EXPECT_EQ(text1.h(), TwipsToPixels(kCmdLine.text1.height, 100));
  // The size is compared after a trip through whole pixels. With 1440 twips to the inch, a pixel
  // at 100 dpi is 14.4 twips, so the design's own numbers need not come back exactly.
  EXPECT_EQ(box().Size(), (TwipSize{PixelsToTwips(expected.width, 100), PixelsToTwips(expected.height, 100)}));
}

// Named for the task switchers and the tools that find windows by name, with no
// caption that would show the name.
TEST_F(BoxWindow, HasNoFrameCaptionOrTaskbarEntryButTheApplicationsName) {
  const WindowId xid = BoxXid();
  EXPECT_EQ(x().FrameExtents(xid), (std::vector<long>{0, 0, 0, 0}));
  EXPECT_EQ(x().Name(xid), kApplicationTitle);
  EXPECT_EQ(x().IcccmName(xid), kApplicationTitle);
  const auto states = x().AtomNames(xid, "_NET_WM_STATE");
  EXPECT_TRUE(Contains(states, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(Contains(states, "_NET_WM_STATE_SKIP_PAGER"));
  const auto limits = x().SizeLimits(xid);
  const ScreenRect shown = BoxOnScreen();
  // The smallest and the largest size allowed are both the size shown, which leaves a window
  // manager no room to resize it.
  EXPECT_EQ(limits, (std::vector<int>{shown.width, shown.height, shown.width, shown.height})) << "a fixed size";
}

TEST_F(BoxWindow, TypingGoesIntoTheBox) {
  Type("abc def");
  EXPECT_EQ(box().Text(), "abc def");
}

TEST_F(BoxWindow, EscapeDoesNotCloseIt) {
  // It is made before the key is sent, so that it counts that key's release. Escape has no visible
  // effect to wait for, and without the wait the check could pass before the key arrived.
  const KeyReleases releases;
  input().Keys({"Escape"});
  ASSERT_TRUE(PumpUntil([&] { return releases.count() > 0; }));
  EXPECT_EQ(toolkit().end_requests, 0);
}

TEST_F(BoxWindow, MovesInTwips) {
  MoveBoxTo({1500, 3000});
  EXPECT_TRUE(PumpUntil([&] {
    const ScreenRect shown = BoxOnScreen();
    return shown.x == TwipsToPixels(1500, dpi()) && shown.y == TwipsToPixels(3000, dpi());
  })) << BoxOnScreen();
  // 1500 twips at 100 dpi is about 104.2 pixels. The window stands on a whole pixel, so the
  // position read back is that pixel in twips, not 1500.
  EXPECT_EQ(box().Position(), (TwipPoint{PixelsToTwips(TwipsToPixels(1500, dpi()), dpi()),
                                         PixelsToTwips(TwipsToPixels(3000, dpi()), dpi())}));
}

// The colour is looked up in FLTK's table at each call, so a changed scheme gives a new answer.
// Red 0x10, green 0x20 and blue 0x30 pack into 0x102030, the order in which screen pixels are
// compared.
std::uint32_t ScreenRgb(Fl_Color colour) {
  uchar red = 0;
  uchar green = 0;
  uchar blue = 0;
  Fl::get_color(colour, red, green, blue);
  return static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

TEST_F(BoxWindow, ShowsAnRgbBackground) {
  cmdline().SetBackColour(0x0000FF);  // red, in the settings' 0x00BBGGRR
  EXPECT_TRUE(PumpUntil([&] { return BackgroundShown() == 0xFF0000; })) << std::hex << BackgroundShown();
}

TEST_F(BoxWindow, ShowsAnRgbText) {
  // Green sits in the middle byte and reads the same in either byte order, so this test says
  // nothing about the order; the background's test does.
  cmdline().SetForeColour(0x00FF00);  // green
  // Wide letters with thick strokes give pixels of the pure text colour, which smoothed edges
  // alone would not.
  Type("MMMMMMMM");
  EXPECT_TRUE(PumpUntil([&] {
    const auto pixels = x().Pixels(BoxXid());
    return std::find(pixels.begin(), pixels.end(), 0x00FF00u) != pixels.end();
  }));
}

TEST_F(BoxWindow, KeepsItsColoursButTakesNoKeysWhileDisabled) {
  Type("ab");
  cmdline().SetBackColour(0x0000FF);
  box().SetTextEnabled(false);
  // The release is the sign that the key came through while the box was disabled, so the unchanged
  // text means it was refused, not late.
  const KeyReleases releases;
  input().Keys({"c"});
  ASSERT_TRUE(PumpUntil([&] { return releases.count() > 0; }));
  EXPECT_EQ(box().Text(), "ab");
  EXPECT_FALSE(box().IsTextEnabled());
  EXPECT_TRUE(PumpUntil([&] { return BackgroundShown() == 0xFF0000; })) << std::hex << BackgroundShown();
  box().SetTextEnabled(true);
  EXPECT_EQ(Fl::focus(), &box().text1()) << "enabled again, the box has the focus back";
  Type("d");
  // The c is gone for good: it was not held back and put in once the box was enabled.
  EXPECT_EQ(box().Text(), "abd");
}

TEST_F(BoxWindow, SystemColoursFollowFltksColours) {
  ASSERT_TRUE(PumpUntil([&] { return BackgroundShown() == ScreenRgb(FL_BACKGROUND2_COLOR); }))
      << std::hex << BackgroundShown() << " against " << ScreenRgb(FL_BACKGROUND2_COLOR);
  uchar red = 0;
  uchar green = 0;
  uchar blue = 0;
  // FLTK's colour table is shared by the whole process, so the old colour is kept here and put
  // back at the end for the tests that follow.
  Fl::get_color(FL_BACKGROUND2_COLOR, red, green, blue);
  Fl::background2(0x10, 0x20, 0x30);  // the scheme changes
  // Changing the table draws nothing by itself; the windows have to be asked to paint again.
  Fl::redraw();
  // It is an EXPECT, so that a failure still reaches the line that restores the colour.
  EXPECT_TRUE(PumpUntil([&] { return BackgroundShown() == 0x102030; })) << std::hex << BackgroundShown();
  Fl::background2(red, green, blue);
}

}  // namespace
}  // namespace quorvast::testing_support
