// The history window on the real windows.
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

class HistoryWindowTest : public BoxTest {
 protected:
  HistoryWindowTest() { toolkit_.ScriptDialogs(); }  // the lines below are not found

  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < history()->Count(); ++i) entries.push_back(history()->EntryAt(i));
    return entries;
  }

  // A real double-click on entry `index` of the list.
  void DoubleClickEntry(int index) {
    RECT item{};
    SendMessageW(history()->list1(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    for (const UINT message : messages) {
      PostMessageW(history()->list1(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    }
    Pump();
  }
};

TEST_F(HistoryWindowTest, IsCreatedHiddenAtTheBoxOfTheFirstLine) {
  EXPECT_EQ(history(), nullptr);
  Run(L"first");
  ASSERT_NE(history(), nullptr);
  EXPECT_FALSE(IsWindowVisible(history()->hwnd()));
  RECT box_frame{};
  GetWindowRect(box().hwnd(), &box_frame);
  cmdline_->view().MoveTo({1500, 1500});  // later moves of the box do not move it
  Run(L"second");
  Run(L"third");
  cmdline_->history().Show();
  Pump();
  EXPECT_TRUE(IsWindowVisible(history()->hwnd()));
  RECT frame{};
  GetWindowRect(history()->hwnd(), &frame);
  EXPECT_EQ(frame.left, box_frame.left);
  EXPECT_EQ(frame.top, box_frame.top);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(HistoryWindowTest, HasTheDesignShape) {
  cmdline_->history().Show();
  Pump();
  const HWND window = history()->hwnd();
  wchar_t caption[64] = L"";
  GetWindowTextW(window, caption, 64);
  EXPECT_STREQ(caption, L"CmdLIne History...");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  EXPECT_NE(ex_style & WS_EX_TOOLWINDOW, 0u);
  EXPECT_NE(style & WS_SYSMENU, 0u) << "a close box";
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u) << "fixed, no minimise or maximise";
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 247);   // 3705 twips
  EXPECT_EQ(client.bottom, 111);  // 1665 twips
  RECT list{};
  GetWindowRect(history()->list1(), &list);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
  EXPECT_EQ(list.left, 8);
  EXPECT_EQ(list.top, 8);
  EXPECT_EQ(client.right - list.right, 6) << "90 twips on the right";
  EXPECT_EQ(client.bottom - list.bottom, 8);
  const auto list_style = static_cast<DWORD>(GetWindowLongPtrW(history()->list1(), GWL_STYLE));
  EXPECT_EQ(list_style & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL), 0u) << "unsorted, single selection";
}

TEST_F(HistoryWindowTest, KeepsDuplicatesAndSpaces) {
  Run(L"same");
  Run(L"same");
  Run(L"  spaced  out  ");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"same", "same", "  spaced  out  "}));
}

TEST_F(HistoryWindowTest, DoubleClickPutsTheEntryIntoTheBoxWithoutRunning) {
  Run(L"q7-notepad readme.txt");
  Run(L"other");
  cmdline_->history().Show();
  Pump();
  Type(L"was here");
  DoubleClickEntry(0);
  EXPECT_EQ(BoxText(), L"q7-notepad readme.txt");
  EXPECT_EQ(history()->Count(), 2) << "nothing ran, the entry stays";
  EXPECT_TRUE(IsWindowVisible(history()->hwnd()));
  EXPECT_EQ(GetForegroundWindow(), history()->hwnd()) << "the history keeps the focus";
}

TEST_F(HistoryWindowTest, ClosingDestroysItAndTheNextLineStartsAfresh) {
  Run(L"one");
  Run(L"two");
  cmdline_->history().Show();
  Pump();
  const HWND old_window = history()->hwnd();
  PostMessageW(old_window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
  Pump();
  EXPECT_FALSE(IsWindow(old_window));
  EXPECT_EQ(history(), nullptr);
  cmdline_->view().MoveTo({3000, 4500});
  Run(L"three");
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"three"}));
  RECT frame{};
  GetWindowRect(history()->hwnd(), &frame);
  EXPECT_EQ(frame.left, 200) << "placed at the box of this moment";
  EXPECT_EQ(frame.top, 300);
}

TEST_F(HistoryWindowTest, ShownBeforeAnyLineIsEmptyAtTheBox) {
  cmdline_->history().Show();
  Pump();
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(history()->Count(), 0);
  RECT frame{};
  GetWindowRect(history()->hwnd(), &frame);
  EXPECT_EQ(frame.left, 519);
  EXPECT_EQ(frame.top, 365);
}

}  // namespace
}  // namespace quorvast::testing_support
