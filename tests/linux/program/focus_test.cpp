// When a dialog or the history window closes, the keyboard focus is back in the
// box, with and without a window manager: typing goes on where it was.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

enum class Closing { NotFoundMessage, AboutBox, ColourChooser, HistoryWindow };

struct ClosingCase {
  const char* name;
  Closing what;
  std::string title;  // of the window that opens
};

void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }

// With a window manager or without one, and what closes.
class FocusAfterClosing : public testing::TestWithParam<std::tuple<bool, ClosingCase>> {
 protected:
  FocusAfterClosing() : session_({std::get<0>(GetParam()), 96, ""}) {}

  XClient& x() { return session_.x(); }
  bool HasFocus(WindowId window) {
    return x().KeyboardFocus() == window && (!session_.server().has_window_manager() || x().ActiveWindow() == window);
  }
  std::string Report(WindowId expected) {
    std::ostringstream report;
    report << std::hex << "expected 0x" << expected << "; focus 0x" << x().KeyboardFocus() << ", active 0x"
           << x().ActiveWindow();
    return report.str();
  }

  // Opens the case's window from the box.
  void Open(WindowId box) {
    switch (std::get<1>(GetParam()).what) {
      case Closing::NotFoundMessage:
        session_.input().Type("no-such-program-q7");
        session_.input().Keys({"Return"});
        break;
      case Closing::AboutBox: session_.PickFromMenu(box, kAboutItem); break;
      case Closing::ColourChooser: session_.PickFromMenu(box, kTextColourItem); break;
      case Closing::HistoryWindow: session_.PickFromMenu(box, kHistoryItem); break;
    }
  }

  // Closes it as the user does: OK by its key in a message box, the close box else.
  void Close(WindowId window) {
    const Closing what = std::get<1>(GetParam()).what;
    if (what == Closing::NotFoundMessage || what == Closing::AboutBox) {
      ASSERT_TRUE(x().WaitFor([&] { return HasFocus(window); })) << "the message box has the focus: " << Report(window);
      session_.input().Keys({"Return"});
    } else {
      x().SendCloseRequest(window);
    }
  }

  // Steps down the menu.
  static constexpr int kHistoryItem = 1;
  static constexpr int kTextColourItem = 3;
  static constexpr int kAboutItem = 6;

  ProgramSession session_;
};

TEST_P(FocusAfterClosing, GivesTheFocusBackToTheBox) {
  ChildProcess program = session_.Start();
  const WindowId box = session_.WaitForBox(program);
  ASSERT_NE(box, 0u);
  ASSERT_TRUE(x().WaitFor([&] { return HasFocus(box); })) << Report(box);

  Open(box);
  const std::string& title = std::get<1>(GetParam()).title;
  WindowId opened = 0;
  ASSERT_TRUE(x().WaitFor([&] { return (opened = session_.WindowTitled(title, box)) != 0; }))
      << title << " never shows";
  Close(opened);
  ASSERT_TRUE(x().WaitFor([&] { return session_.WindowTitled(title, box) == 0; })) << title << " stays";

  EXPECT_TRUE(x().WaitFor([&] { return HasFocus(box); })) << Report(box);
  session_.input().Type("exit");
  session_.input().Keys({"Return"});
  EXPECT_EQ(program.WaitForExit(), 0) << "what is typed goes into the box";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FocusAfterClosing,
    testing::Combine(testing::Bool(),
                     testing::Values(ClosingCase{"NotFoundMessage", Closing::NotFoundMessage, "Quorvast 1.2"},
                                     ClosingCase{"AboutBox", Closing::AboutBox, "Quorvast 1.2"},
                                     ClosingCase{"ColourChooser", Closing::ColourChooser, "Color"},
                                     ClosingCase{"HistoryWindow", Closing::HistoryWindow, "CmdLIne History..."})),
    [](const testing::TestParamInfo<std::tuple<bool, ClosingCase>>& param_info) {
      return std::string(std::get<1>(param_info.param).name) +
             (std::get<0>(param_info.param) ? "WithWindowManager" : "WithoutWindowManager");
    });

}  // namespace
}  // namespace quorvast::testing_support
