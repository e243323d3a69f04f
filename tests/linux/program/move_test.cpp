// Moving the box where no window manager runs: the box follows the pointer itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "support/program_session.h"
#include "values/design.h"

namespace quorvast::testing_support {
namespace {

class MoveWithoutWindowManager : public testing::Test {
 protected:
  MoveWithoutWindowManager() : session_({false, 96, ""}) {}

  // Starts the box, opens its menu with a right click in its middle and picks Move.
  void StartMoving() {
    window_ = session_.WaitForBox(box_);
    ASSERT_NE(window_, 0u);
    start_ = session_.x().Geometry(window_);
    std::tie(pointer_x_, pointer_y_) = session_.StartMove(window_);
    following_ = session_.x().Geometry(window_);
  }

  bool BoxReaches(int x, int y) {
    return session_.x().WaitFor([&] {
      const ScreenRect now = session_.x().Geometry(window_);
      return now.x == x && now.y == y;
    });
  }

  // Ends the box by its keyword and returns the position it saved, in pixels.
  std::pair<int, int> SavedPosition() {
    session_.input().Type("exit");
    session_.input().Keys({"Return"});
    EXPECT_EQ(box_.WaitForExit(), 0);
    int left = 0;
    int top = 0;
    for (const std::string& line : FileLines(session_.settings_file())) {
      if (line.starts_with("left=")) left = TwipsToPixels(std::stof(line.substr(5)), 96);
      if (line.starts_with("top=")) top = TwipsToPixels(std::stof(line.substr(4)), 96);
    }
    return {left, top};
  }

  ProgramSession session_;
  ChildProcess box_ = session_.Start();
  WindowId window_ = 0;
  ScreenRect start_;      // before the move
  ScreenRect following_;  // once it follows the pointer
  int pointer_x_ = 0;
  int pointer_y_ = 0;
};

TEST_F(MoveWithoutWindowManager, TheBoxFollowsThePointerUntilAClick) {
  ASSERT_FALSE(session_.server().has_window_manager());
  StartMoving();
  session_.input().MoveTo(pointer_x_ + 70, pointer_y_ + 30);
  EXPECT_TRUE(BoxReaches(following_.x + 70, following_.y + 30)) << session_.x().Geometry(window_);
  session_.input().Click(1);
  EXPECT_EQ(SavedPosition(), std::make_pair(following_.x + 70, following_.y + 30));
}

TEST_F(MoveWithoutWindowManager, EscapePutsTheBoxBack) {
  StartMoving();
  session_.input().MoveTo(pointer_x_ - 40, pointer_y_ + 50);
  ASSERT_TRUE(BoxReaches(following_.x - 40, following_.y + 50));
  session_.input().Keys({"Escape"});
  EXPECT_TRUE(BoxReaches(start_.x, start_.y));
  EXPECT_EQ(SavedPosition(), std::make_pair(start_.x, start_.y));
}

}  // namespace
}  // namespace quorvast::testing_support
