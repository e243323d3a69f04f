// A long session on the real windows: ten thousand lines run through the box and a
// thousand colour changes leave the process's USER and GDI objects where they were,
// and its memory where it was once the history window, closed after every thousand
// lines, has taken its text away.
#include <cstddef>
#include <string>

#include "long_session/process_resources.h"
#include "support/box_fixture.h"
#include "win32/text.h"
#include "windows/menu_holder.h"

namespace quorvast::testing_support {
namespace {

constexpr int kLinesPerHistory = 1000;  // then the history window is closed
constexpr int kWarmUpHistories = 2;
constexpr int kSessionLines = 10000;
constexpr int kLinesPerColourChange = 10;  // a thousand colour changes in the session

// A line that the shell reports not found at once: there is no such folder to search.
std::wstring Line(int number) {
  return L"C:\\no-such-folder\\program-" + std::to_wstring(number) + L".exe with arguments";
}

class LongSessionTest : public BoxTest {
 protected:
  // Runs `count` lines through the box: the text goes in as pasting puts it, Enter
  // through the program's message loop. Each is reported not found (to the scripted
  // dialogs, so nothing waits and nothing is launched). A colour changes after every
  // tenth line. Each line has fresh scripted dialogs, so that what they record does not
  // add up.
  void RunLines(int count) {
    for (int i = 0; i < count; ++i) {
      const ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
      Paste(Line(next_line_++));
      PressEnter();
      ASSERT_EQ(dialogs.messages.size(), 1u) << "line " << next_line_ << " is reported not found";
      if (i % kLinesPerColourChange == kLinesPerColourChange - 1) ChangeAColour();
    }
  }

  // Picks a new text or background colour, by turns, through the colour commands; every
  // tenth change goes back to the system colours instead.
  void ChangeAColour() {
    if (++colour_changes_ % 10 == 0) {
      cmdline_->menu_holder().RunCommand(kMnudefaultclr);
      Pump();
      ASSERT_EQ(cmdline_->fore_colour(), kWindowTextColour);
      ASSERT_EQ(cmdline_->back_colour(), kWindowColour);
      return;
    }
    const auto colour = static_cast<Colour>((colour_changes_ * 2654435761u) & 0xFFFFFFu);
    toolkit_.ScriptDialogs().answers.push_back(colour);
    const bool text = colour_changes_ % 2 == 0;
    cmdline_->menu_holder().RunCommand(text ? kChgTxtColor : kChgBkgColro);
    Pump();
    ASSERT_EQ(text ? cmdline_->fore_colour() : cmdline_->back_colour(), colour);
  }

  // Runs a thousand lines, which all show in the history, then closes its window as its
  // close box does: what the window held goes with it.
  void RunLinesIntoAHistory() {
    RunLines(kLinesPerHistory);
    ASSERT_NE(history(), nullptr);
    EXPECT_EQ(history()->Count(), kLinesPerHistory) << "every line is in the history";
    PostMessageW(history()->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    ASSERT_EQ(history(), nullptr);
  }

  int next_line_ = 0;
  unsigned colour_changes_ = 0;
};

// Without this the test below could pass on counts that never move.
TEST_F(LongSessionTest, CountsSeeObjectsMadeOnPurpose) {
  const GuiObjects before = CountGuiObjects();
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const HMENU menu = CreatePopupMenu();
  const GuiObjects during = CountGuiObjects();
  DestroyMenu(menu);
  DeleteObject(brush);
  EXPECT_EQ(during.gdi, before.gdi + 1);
  EXPECT_EQ(during.user, before.user + 1);
  EXPECT_EQ(CountGuiObjects(), before);
}

TEST_F(LongSessionTest, KeepsObjectsFlatAndMemoryToTheHistoryText) {
  // What is made once and kept (the settings file, the system's caches, the heap's room
  // for a full history, which under Wine 10 settles only with the second) is made here
  // first.
  for (int i = 0; i < kWarmUpHistories; ++i) RunLinesIntoAHistory();
  const GuiObjects objects_before = CountGuiObjects();
  const std::size_t memory_before = PrivateBytes();

  for (int i = 0; i < kSessionLines / kLinesPerHistory; ++i) RunLinesIntoAHistory();
  const std::size_t memory_after = PrivateBytes();
  EXPECT_EQ(CountGuiObjects(), objects_before);
  // Signed: a heap may give memory back.
  const auto growth = static_cast<std::ptrdiff_t>(memory_after) - static_cast<std::ptrdiff_t>(memory_before);

  // What the history's text costs by itself: the session's lines again, put straight into
  // one history, which keeps them.
  for (int i = 0; i < kSessionLines; ++i) cmdline_->history().AddToHistory(win32::Narrow(Line(i)));
  const auto history_cost = static_cast<std::ptrdiff_t>(PrivateBytes() - memory_after);
  // A leak grows with the lines; the heap takes memory from the system in pages and
  // blocks, not byte by byte.
  const std::ptrdiff_t heap_rounding = history_cost / 8;
  EXPECT_LE(growth, heap_rounding) << "the session grew by " << growth << " bytes beyond its histories, "
                                   << "whose text costs " << history_cost;
}

}  // namespace
}  // namespace quorvast::testing_support
