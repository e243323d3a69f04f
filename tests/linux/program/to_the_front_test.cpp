// A covered window of the box comes to the front with the focus when it is asked
// for: the box at a second start, also under a window manager that guards the
// focus; the history window at "Command History".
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
  ASSERT_TRUE(x().WaitFor([&] { return x().FrameCorner(history) == std::make_pair(start.x, start.y); }));
  ASSERT_TRUE(x().WaitFor([&] { return InFrontWithFocus(history); })) << Report(history);
  Cover(history);

  session_.PickFromMenu(box, kHistoryItem);
  EXPECT_TRUE(x().WaitFor([&] { return InFrontWithFocus(history); })) << Report(history);
}

// Metacity grants the focus only for the user's latest action. A second start, as a
// desktop's key binding makes it, still brings the box forward with the focus after
// the user has worked in another window: with the startup id that the desktop gives
// (its time is that of the key press), and without one.
TEST(ToTheFrontUnderAGuardedFocus, ASecondStartBringsTheBoxWithTheFocus) {
  ProgramSession session({true, 96, "", true});
  XClient& x = session.x();
  ChildProcess first = session.Start();
  const WindowId box = session.WaitForBox(first);
  ASSERT_NE(box, 0u);
  session.Settle(box);
  const struct {
    const char* how;
    bool startup_id;
  } cases[] = {{"with a startup id", true}, {"without one", false}};
  const ScreenRect area = x.Geometry(box);
  for (const auto& c : cases) {
    // Metacity puts the frame where the window asked to be: its title bar must not
    // be what lies over the box.
    const WindowId cover = x.CreateWindow({area.x - 100, area.y - 100, area.width + 200, area.height + 200});
    x.Activate(cover);
    ASSERT_TRUE(x.WaitFor([&] { return session.InFrontWithFocus(cover, area); })) << session.FrontReport(cover, area);
    session.input().MoveTo(area.x + area.width / 2, area.y + area.height / 2);
    session.input().Click(1);
    x.NoteUserAction(cover);
    std::map<std::string, std::string> environment;
    if (c.startup_id) environment["DESKTOP_STARTUP_ID"] = "test-key/quorvast/1_TIME" + std::to_string(x.ServerTime());
    ChildProcess second = session.Start(environment);
    EXPECT_EQ(second.WaitForExit(), 0) << c.how;
    EXPECT_TRUE(x.WaitFor([&] { return session.InFrontWithFocus(box); })) << c.how << ": " << session.FrontReport(box);
  }
}

// Each start given a startup id ends the desktop's notification of it (the busy
// pointer), once the box is up: the first start, and a second one.
TEST(StartedByTheDesktop, EachStartEndsItsStartupNotification) {
  ProgramSession session;
  session.x().WatchStartupMessages();
  ChildProcess program = session.Start({{"DESKTOP_STARTUP_ID", R"(test-key/quorvast/2 "a")"}});
  const WindowId box = session.WaitForBox(program);
  ASSERT_NE(box, 0u);
  const std::string first = R"(remove: ID=test-key/quorvast/2\ \"a\")";  // blanks and quotes escaped
  EXPECT_TRUE(session.x().WaitFor([&] { return session.x().StartupMessages() == std::vector<std::string>{first}; }))
      << testing::PrintToString(session.x().StartupMessages());
  ChildProcess second = session.Start({{"DESKTOP_STARTUP_ID", R"(test-key/quorvast/3\x_TIME0)"}});
  EXPECT_EQ(second.WaitForExit(), 0);
  const std::vector<std::string> both{first, R"(remove: ID=test-key/quorvast/3\\x_TIME0)"};
  EXPECT_TRUE(session.x().WaitFor([&] { return session.x().StartupMessages() == both; }))
      << testing::PrintToString(session.x().StartupMessages());
}

// The startup id is the box's own: a program that it starts would otherwise end the
// desktop's notification of the box's start, or take its time for its own.
TEST(StartedByTheDesktop, TheStartupIdIsNotPassedOn) {
  ProgramSession session;
  ChildProcess program = session.Start({{"DESKTOP_STARTUP_ID", "test-key/quorvast/2_TIME0"}});
  const WindowId box = session.WaitForBox(program);
  ASSERT_NE(box, 0u);
  ASSERT_TRUE(session.x().WaitFor([&] { return session.InFrontWithFocus(box); })) << session.FrontReport(box);
  session.input().Type("recorder");
  session.input().Keys({"Return"});
  ASSERT_TRUE(session.records().WaitForCount(1));
  EXPECT_EQ(session.records().Read().front().startup_id, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ToTheFront, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param_info) {
                           return std::string(param_info.param ? "WithWindowManager" : "WithoutWindowManager");
                         });

}  // namespace
}  // namespace quorvast::testing_support
