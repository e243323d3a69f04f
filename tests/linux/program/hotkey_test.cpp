// The system-wide key of the box program, pressed with real key presses while a
// window of another program has the focus: Alt+F2 unless cmdline.ini names another
// or none, done without when another program holds it, and never written.
#include <gtest/gtest.h>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

class ProgramHotkey : public testing::Test {
 protected:
  explicit ProgramHotkey(bool window_manager = true) : session_({window_manager, 96, ""}) {}

  XClient& x() { return session_.x(); }

  // Starts the box and waits until it has come up in front with the focus.
  WindowId StartBox(std::optional<ChildProcess>& program) {
    program.emplace(session_.Start());
    const WindowId box = session_.WaitForBox(*program);
    EXPECT_NE(box, 0u) << "no box";
    EXPECT_TRUE(x().WaitFor([&] { return InFrontWithFocus(box); })) << Report(box);
    return box;
  }

  WindowId Cover(WindowId box) { return session_.Cover(box); }
  bool InFrontWithFocus(WindowId window) { return session_.InFrontWithFocus(window); }
  std::string Report(WindowId window) { return session_.FrontReport(window); }

  // Closes the box as the window manager's close box does, and waits for its end.
  void CloseBox(WindowId box, ChildProcess& program) {
    x().SendCloseRequest(box);
    EXPECT_EQ(program.WaitForExit(), 0);
  }

  ProgramSession session_;
};

// With a window manager, or without one.
class DefaultHotkey : public ProgramHotkey, public testing::WithParamInterface<bool> {
 protected:
  DefaultHotkey() : ProgramHotkey(GetParam()) {}
};

TEST_P(DefaultHotkey, AltF2BringsTheBoxForwardWithItsTextSelected) {
  std::optional<ChildProcess> program;
  const WindowId box = StartBox(program);
  session_.input().Type("recorder abc");
  Cover(box);

  session_.input().Keys({"alt+F2"});
  ASSERT_TRUE(x().WaitFor([&] { return InFrontWithFocus(box); })) << Report(box);
  // What is typed now replaces the text, all of which was selected.
  session_.input().Type("recorder xyz");
  session_.input().Keys({"Return"});
  ASSERT_TRUE(session_.records().WaitForCount(1));
  EXPECT_EQ(session_.records().Read().front().argv, (std::vector<std::string>{"recorder", "xyz"}));

  CloseBox(box, *program);
  EXPECT_EQ(session_.ReadSettings().find("hotkey"), std::string::npos) << "never written";
}

INSTANTIATE_TEST_SUITE_P(Desktops, DefaultHotkey, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param_info) {
                           return std::string(param_info.param ? "WithWindowManager" : "WithoutWindowManager");
                         });

TEST_F(ProgramHotkey, TheSettingNamesAnotherKeyOrNone) {
  const struct {
    std::string setting;
    std::vector<std::string> box_keys;  // xdotool's names: keys that bring the box
  } cases[] = {
      {"hotkey=Ctrl+Alt+Space", {"ctrl+alt+space"}},
      {"hotkey=", {}},
      {"hotkey=Ctrl+Alt+", {}},  // not a key: none, not the default
  };
  for (const auto& c : cases) {
    const std::string file = "[Cmdline]\r\n" + c.setting + "\r\n";
    session_.WriteSettings(file);
    std::optional<ChildProcess> program;
    const WindowId box = StartBox(program);
    const WindowId cover = Cover(box);
    session_.input().Keys({"alt+F2"});
    EXPECT_TRUE(x().WaitFor([&] { return x().GotKey(cover, "F2"); })) << c.setting << ": Alt+F2 is not the box's";
    for (const std::string& key : c.box_keys) {
      session_.input().Keys({key});
      EXPECT_TRUE(x().WaitFor([&] { return InFrontWithFocus(box); })) << c.setting << ": " << Report(box);
    }
    EXPECT_EQ(session_.ReadSettings(), file) << "start-up writes nothing";
    CloseBox(box, *program);
    EXPECT_NE(session_.ReadSettings().find(c.setting + "\r\n"), std::string::npos) << session_.ReadSettings();
  }
}

// As on GNOME Shell, KDE and Xfce, which bind Alt+F2 themselves: the box says so
// once, on its standard error, and shows no window for it.
TEST_F(ProgramHotkey, AKeyThatAnotherProgramHoldsIsDoneWithoutAndSaidOnce) {
  x().GrabKey("F2", kAltMask);
  const WindowId root = x().WindowAt(0, 0);
  x().WatchKeys(root);
  const TempFolder folder;
  const std::filesystem::path errors = folder.path() / "errors";
  std::optional<ChildProcess> program;
  program.emplace(session_.Start({}, errors));
  const WindowId box = session_.WaitForBox(*program);
  ASSERT_NE(box, 0u);
  ASSERT_TRUE(x().WaitFor([&] { return InFrontWithFocus(box); })) << Report(box);
  session_.Settle(box);  // the box has dealt with its start
  EXPECT_EQ(session_.Boxes(), std::vector<WindowId>{box}) << "no message box";
  const std::vector<std::string> said = FileLines(errors);
  ASSERT_EQ(said.size(), 1u) << "said once";
  EXPECT_NE(said[0].find("Alt+F2"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("README"), std::string::npos) << said[0];
  session_.input().Keys({"alt+F2"});
  EXPECT_TRUE(x().WaitFor([&] { return x().GotKey(root, "F2"); })) << "the other program keeps its key";
  EXPECT_FALSE(program->HasEnded());
}

}  // namespace
}  // namespace quorvast::testing_support
