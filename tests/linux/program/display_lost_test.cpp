// The X display goes away under the box, as when the server ends with the session
// or crashes: the box saves the position it last knew and ends.
#include <gtest/gtest.h>

#include <string>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

const std::string kColours = "[Cmdline]\r\nfcolor=255\r\nbcolor=\r\n";

// With a window manager, or without one.
class DisplayLost : public testing::TestWithParam<bool> {};

TEST_P(DisplayLost, SavesTheMovedPositionAndEnds) {
  ProgramSession session({GetParam(), 96, ""});
  session.WriteSettings(kColours);
  ChildProcess box = session.Start();
  const WindowId window = session.WaitForBox(box);
  ASSERT_NE(window, 0u);
  session.x().WatchPlacement(window);
  const auto [pointer_x, pointer_y] = session.StartMove(window);
  const ScreenRect following = session.x().Geometry(window);
  const int x = following.x + 70;
  const int y = following.y + 30;
  session.input().MoveTo(pointer_x + 70, pointer_y + 30);
  ASSERT_TRUE(session.x().WaitFor([&] {
    const ScreenRect now = session.x().Geometry(window);
    return now.x == x && now.y == y;
  })) << session.x().Geometry(window);
  session.input().Click(1);  // ends the move
  if (session.server().has_window_manager()) {
    // The box hears of its new place from the window manager.
    ASSERT_TRUE(session.x().WaitFor([&] { return session.x().WasPlacedAt(window, x, y); }));
    session.Settle(window);
  }

  session.KillServer();

  EXPECT_EQ(box.WaitForExit(), 0) << "the box ends by itself";
  EXPECT_EQ(session.ReadSettings(),
            kColours + "top= " + std::to_string(y * 15) + "\r\nleft= " + std::to_string(x * 15) + "\r\n")
      << "the position in twips at 96 dpi, the colours as they were";
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayLost, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param_info) {
                           return std::string(param_info.param ? "WithWindowManager" : "WithoutWindowManager");
                         });

}  // namespace
}  // namespace quorvast::testing_support
