// The history window on the real FLTK windows: how it looks to the desktop, what the
// list makes of blanks and marks. Its behaviour on both editions is in
// tests/shared/history_window_test.cpp.
#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>

#include <algorithm>

#include "fltk/history_window.h"
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

class HistoryWindow : public BoxTest {
 protected:
  fltk::FltkHistory& history() { return dynamic_cast<fltk::FltkHistory&>(*cmdline().history().view()); }
  WindowId HistoryXid() { return XidOf(history().window()); }

  // Shows the history window and waits until it is active with its frame's corner
  // at `left`, `top`.
  void ShowHistoryAt(int left, int top) {
    cmdline().history().Show();
    ASSERT_TRUE(PumpUntil([&] { return x().ActiveWindow() == HistoryXid(); })) << "the history window is not active";
    ExpectFrameAt(left, top);
  }

  // The top-left corner of the history window's frame on the screen.
  std::pair<int, int> FrameCorner() {
    const ScreenRect inside = x().Geometry(HistoryXid());
    const auto extents = x().FrameExtents(HistoryXid());  // left, right, top, bottom
    if (extents.size() != 4) return {inside.x, inside.y};
    return {inside.x - static_cast<int>(extents[0]), inside.y - static_cast<int>(extents[2])};
  }

  // The window manager tells the frame's size after it took the window on: the
  // window moves into place then.
  void ExpectFrameAt(int left, int top) {
    EXPECT_TRUE(PumpUntil([&] { return FrameCorner() == std::make_pair(left, top); }))
        << FrameCorner().first << "," << FrameCorner().second << " instead of " << left << "," << top;
  }
};

TEST_F(HistoryWindow, RecordsLinesAsTypedWithTheirBlanksAndMarks) {
  RunLine("  recorder   x  ");
  RunLine("recorder @b\ttab");
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"  recorder   x  ", "recorder @b\ttab"}));
}

TEST_F(HistoryWindow, IsASmallFixedUtilityWindowWithItsCaption) {
  ShowHistoryAt(BoxOnScreen().x, BoxOnScreen().y);
  const WindowId xid = HistoryXid();
  EXPECT_EQ(x().Name(xid), "CmdLIne History...");
  const ScreenRect inside = x().Geometry(xid);
  EXPECT_EQ(inside.width, TwipsToPixels(kHistory.client.width, dpi()));
  EXPECT_EQ(inside.height, TwipsToPixels(kHistory.client.height, dpi()));
  EXPECT_EQ(x().SizeLimits(xid), (std::vector<int>{inside.width, inside.height, inside.width, inside.height}));
  const Fl_Hold_Browser& list = history().list1();
  EXPECT_EQ(
      (std::vector<int>{list.x(), list.y(), list.w(), list.h()}),
      (std::vector<int>{TwipsToPixels(kHistory.list1.left, dpi()), TwipsToPixels(kHistory.list1.top, dpi()),
                        TwipsToPixels(kHistory.list1.width, dpi()), TwipsToPixels(kHistory.list1.height, dpi())}));
  EXPECT_EQ(x().AtomNames(xid, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_UTILITY"});
  const auto states = x().AtomNames(xid, "_NET_WM_STATE");
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR"), states.end());
  // What the window manager lets the user do with it.
  const auto actions = x().AtomNames(xid, "_NET_WM_ALLOWED_ACTIONS");
  for (const char* allowed : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"}) {
    EXPECT_NE(std::find(actions.begin(), actions.end(), allowed), actions.end()) << allowed;
  }
  for (const char* refused :
       {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
    EXPECT_EQ(std::find(actions.begin(), actions.end(), refused), actions.end()) << refused;
  }
  // Asked of every window manager, though openbox keeps its minimise button anyway:
  // the move and close functions only, with a border, a title and a window menu.
  EXPECT_EQ(x().Cardinals(xid, "_MOTIF_WM_HINTS"), (std::vector<long>{1 | 2, 4 | 32, 2 | 8 | 16, 0, 0}));
}

}  // namespace
}  // namespace quorvast::testing_support
