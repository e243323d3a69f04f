// A covered window of the box comes to the front with the focus when it is asked
// for: the box at a second start, the history window at "Command History".
#include <gtest/gtest.h>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

constexpr int kHistoryItem = 1;  // steps down the menu

// With a window manager, or without one.
class ToTheFront : public testing::TestWithParam<bool> {
 protected:
  ToTheFront() : session_({GetParam(), 96, ""}) {}

  XClient& x() { return session_.x(); }

  void Cover(WindowId window) { session_.Cover(window); }
  bool InFrontWithFocus(WindowId window) { return session_.InFrontWithFocus(window); }

  // The top-left corner of a window's frame on the screen: its own where it has none.
  std::pair<int, int> FrameCorner(WindowId window) {
    const ScreenRect inside = x().Geometry(window);
    const auto extents = x().FrameExtents(window);  // left, right, top, bottom
    if (extents.size() != 4) return {inside.x, inside.y};
    return {inside.x - static_cast<int>(extents[0]), inside.y - static_cast<int>(extents[2])};
  }

  std::string Report(WindowId window) { return session_.FrontReport(window); }

  ProgramSession session_;
};

TEST_P(ToTheFront, ASecondStartBringsTheBox) {
  ChildProcess first = session_.Start();
  const WindowId box = session_.WaitForBox(first);
  ASSERT_NE(box, 0u);
  session_.Settle(box);  // its own start has brought it to the front
  Cover(box);

  ChildProcess second = session_.Start();
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_TRUE(x().WaitFor([&] { return InFrontWithFocus(box); })) << Report(box);
}

TEST_P(ToTheFront, CommandHistoryBringsTheHistoryWindow) {
  ChildProcess program = session_.Start();
  const WindowId box = session_.WaitForBox(program);
  ASSERT_NE(box, 0u);
  ASSERT_TRUE(x().WaitFor([&] { return InFrontWithFocus(box); })) << Report(box);
  // A line run makes the history window, hidden, at the box's corner; the box then
  // moves out of its way.
  const ScreenRect start = x().Geometry(box);
  session_.input().Type("recorder");
  session_.input().Keys({"Return"});
  ASSERT_TRUE(session_.records().WaitForCount(1));
  const auto [pointer_x, pointer_y] = session_.StartMove(box);
  const ScreenRect following = x().Geometry(box);
  session_.input().MoveTo(pointer_x, pointer_y + 250);
  ASSERT_TRUE(x().WaitFor([&] { return x().Geometry(box).y == following.y + 250; }));
  session_.input().Click(1);
  session_.PickFromMenu(box, kHistoryItem);
  WindowId history = 0;
  ASSERT_TRUE(x().WaitFor([&] { return (history = session_.WindowTitled("CmdLIne History...")) != 0; }));
  // Once the window manager has framed it, it moves to put its frame's corner there.
  ASSERT_TRUE(x().WaitFor([&] { return FrameCorner(history) == std::make_pair(start.x, start.y); }));
  ASSERT_TRUE(x().WaitFor([&] { return InFrontWithFocus(history); })) << Report(history);
  Cover(history);

  session_.PickFromMenu(box, kHistoryItem);
  EXPECT_TRUE(x().WaitFor([&] { return InFrontWithFocus(history); })) << Report(history);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ToTheFront, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param_info) {
                           return std::string(param_info.param ? "WithWindowManager" : "WithoutWindowManager");
                         });

}  // namespace
}  // namespace quorvast::testing_support
