// The windows' layout at the system DPI with each set of DPI functions: all that the
// system has (Windows 10), GetDpiForMonitor alone (Windows 8.1), and none (Windows 7
// and 8, where the system DPI from the screen's device context is all there is).
#include "support/box_fixture.h"
#include "support/system_dpi.h"

namespace quorvast::win32 {

// Named as the Windows that has just these functions.
const char* NameOf(DpiLookup lookup) {
  switch (lookup) {
    case DpiLookup::All: return "AllOfThisSystem";
    case DpiLookup::Windows81: return "AsWindows81";
    case DpiLookup::None: return "AsWindows7";
  }
  return "";
}

void PrintTo(DpiLookup lookup, std::ostream* os) { *os << NameOf(lookup); }

}  // namespace quorvast::win32

namespace quorvast::testing_support {
namespace {

using win32::DpiLookup;

LONG FontHeightOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// The message font's height that the system gives for its own DPI.
LONG SystemMessageFontHeight() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMessageFont.lfHeight;
}

class LayoutAtTheSystemDpi : public BoxTest, public ::testing::WithParamInterface<DpiLookup> {
 protected:
  LayoutAtTheSystemDpi() : BoxTest(GetParam()) {}

  Pixels Text1Size() { return SizeOf(FrameOf(box().text1())); }
};

TEST_P(LayoutAtTheSystemDpi, LaysTheWindowsOutAtIt) {
  const SystemDpiLayout& expected = LayoutAt();
  EXPECT_EQ(box().dpi(), expected.dpi);
  const RECT frame = FrameOf(box().hwnd());
  EXPECT_EQ(CornerOf(frame), expected.box_corner);
  EXPECT_EQ(SizeOf(frame), expected.box_size);
  EXPECT_EQ(Text1Size(), expected.text1_size);
  EXPECT_EQ(FontHeightOf(box().text1()), SystemMessageFontHeight());

  cmdline_->history().Show();
  Pump();
  RECT client{};
  GetClientRect(history()->hwnd(), &client);
  EXPECT_EQ(SizeOf(client), expected.history_client);
  RECT list = FrameOf(history()->list1());
  MapWindowPoints(nullptr, history()->hwnd(), reinterpret_cast<POINT*>(&list), 2);
  EXPECT_EQ(CornerOf(list), expected.list1_corner);
  EXPECT_EQ(FontHeightOf(history()->list1()), SystemMessageFontHeight());
}

TEST_P(LayoutAtTheSystemDpi, FollowsAChangeOfDpi) {
  const SystemDpiLayout& other = LayoutAt(LayoutAt().other_dpi);
  SendDpiChange(box().hwnd(), box().dpi(), other.dpi);
  EXPECT_EQ(box().dpi(), other.dpi);
  EXPECT_EQ(SizeOf(FrameOf(box().hwnd())), other.box_size);
  EXPECT_EQ(Text1Size(), other.text1_size);
  const LONG system_height = SystemMessageFontHeight();
  EXPECT_EQ(FontHeightOf(box().text1()),
            MulDiv(system_height, static_cast<int>(other.dpi), static_cast<int>(LayoutAt().dpi)));
}

INSTANTIATE_TEST_SUITE_P(Lookups, LayoutAtTheSystemDpi,
                         ::testing::Values(DpiLookup::All, DpiLookup::Windows81, DpiLookup::None),
                         [](const ::testing::TestParamInfo<DpiLookup>& param_info) {
                           return std::string(win32::NameOf(param_info.param));
                         });

}  // namespace
}  // namespace quorvast::testing_support
