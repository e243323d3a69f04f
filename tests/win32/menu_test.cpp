// The box's popup menu and its commands on the real windows: the menu is watched and
// answered from inside its own modal loop (support/menu_watch.h).
#include <string>
#include <vector>

#include "support/dialog_watch.h"
#include "support/menu_watch.h"
#include "win32/popup_menu.h"

namespace quorvast::testing_support {
namespace {

std::wstring Item(int id, const wchar_t* caption) { return std::to_wstring(id) + L" " + caption; }

// The menu as it must read: the id and caption of each item, "-" for a separator.
const std::vector<std::wstring> kExpectedItems{
    Item(kMnuHist, L"Command History"),
    Item(kMnuMove, L"Move "),
    L"-",
    Item(kChgTxtColor, L"Change Text Color..."),
    Item(kChgBkgColro, L"Change Background Color"),
    Item(kMnudefaultclr, L"Use Windows' Default Colors"),
    L"-",
    Item(kMnuAbout, L"About this application..."),
    Item(kMnuExit, L"Exit"),
};

// Each item of `menu` as "id caption", a separator as "-"; a greyed item says so.
std::vector<std::wstring> ItemsOf(HMENU menu) {
  std::vector<std::wstring> items;
  // A handle that is no menu gives a count of -1, so the loop does not run and the list comes back
  // empty.
  for (int index = 0; index < GetMenuItemCount(menu); ++index) {
    wchar_t caption[128] = L"";
    // Built anew for each item, because the call below writes the length it found into cch; a
    // reused structure would offer the next caption the wrong room.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = caption;
    info.cch = 128;
    // TRUE looks the item up by position, which reaches separators too. On failure the structure
    // stays zeroed and the entry reads "0 ", which matches no expected item.
    GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info);
    std::wstring item = (info.fType & MFT_SEPARATOR) != 0 ? L"-" : Item(static_cast<int>(info.wID), caption);
    // The expected list has neither this suffix nor the submenu one, so an item that is greyed or
    // opens a submenu fails the comparison even with the right id and caption.
    if ((info.fType & MFT_SEPARATOR) == 0 && (info.fState & MFS_DISABLED) != 0) item += L" (greyed)";
    if (info.hSubMenu != nullptr) item += L" (submenu)";
    items.push_back(item);
  }
  return items;
}

RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

class MenuTest : public MenuBoxTest {
 protected:
  // Null until the box has opened its menu once. The cast is unchecked: it relies on the view
  // behind the holder being a win32::PopupMenu.
  win32::PopupMenu* holder() { return static_cast<win32::PopupMenu*>(cmdline_->menu_holder().view()); }

  ScriptedDialogs& dialogs_ = toolkit_.ScriptDialogs();
};

// The system's own message box and colour dialog.
using MenuWithSystemDialogs = MenuBoxTest;

TEST_F(MenuTest, HasTheNineItemsInOrder) {
  RightClick();
  ASSERT_EQ(watch_.openings().size(), 1u);
  ASSERT_NE(holder(), nullptr);
  EXPECT_EQ(watch_.openings()[0].menu, holder()->menu()) << "the holder's menu is the one shown";
  // Read after the menu has closed, which works only because the holder keeps the menu instead of
  // destroying it after each showing.
  EXPECT_EQ(ItemsOf(holder()->menu()), kExpectedItems);
}

TEST_F(MenuTest, HolderIsCreatedOnFirstUseAndKept) {
  EXPECT_EQ(holder(), nullptr);
  RightClick();
  const win32::PopupMenu* const first = holder();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsMenu(first->menu()));
  EXPECT_EQ(GetMenu(box().hwnd()), nullptr) << "never shown as a menu bar";
  RightClick();
  ASSERT_EQ(watch_.openings().size(), 2u);
  EXPECT_EQ(holder(), first);
  EXPECT_EQ(watch_.openings()[1].menu, watch_.openings()[0].menu);
}

struct ButtonCase {
  const char* name;
  UINT down;
  UINT up;
  // The button's flag in the wParam of the press, as the system sends it while that button is
  // down.
  WPARAM held;
  bool opens_menu;
};

// Gives failure messages the case's name, where GoogleTest would otherwise dump the bytes of the
// structure.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class MenuButtonTest : public MenuTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButtonTest, OnlyTheRightButtonOpensTheMenuAtTheMouseForTheBox) {
  const ButtonCase& c = GetParam();
  Press(c.down, c.up, c.held);
  ASSERT_EQ(watch_.openings().size(), c.opens_menu ? 1u : 0u);
  if (c.opens_menu) {
    const MenuWatch::Opening& opening = watch_.openings()[0];
    EXPECT_EQ(opening.owner, box().hwnd()) << "on behalf of the main window";
    const POINT at = PressPointOnScreen();
    EXPECT_EQ(opening.frame.left, at.x);
    EXPECT_EQ(opening.frame.top, at.y);
  }
  EXPECT_TRUE(IsWindowEnabled(box().text1()));
  EXPECT_EQ(GetFocus(), box().text1());
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(history(), nullptr) << "no command ran";
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuButtonTest,
                         ::testing::Values(ButtonCase{"Left", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, false},
                                           ButtonCase{"Middle", WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, false},
                                           ButtonCase{"Right", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, true}),
                         [](const ::testing::TestParamInfo<ButtonCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(MenuTest, BoxIsDisabledWhileOpenAndEnabledWithTheFocusAfterADismissal) {
  // The text is typed first, so that the last check can show that disabling and enabling the box
  // leaves it alone.
  Type(L"kept");
  RightClick();
  ASSERT_EQ(watch_.openings().size(), 1u);
  EXPECT_FALSE(watch_.openings()[0].box_enabled);
  EXPECT_TRUE(IsWindowEnabled(box().text1()));
  EXPECT_EQ(GetFocus(), box().text1()) << "the focus is back in the box";
  EXPECT_EQ(BoxText(), L"kept");
}

// Commands with a modal dialog: the box stays disabled until the dialog is closed.
class CommandWithDialogTest : public MenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommandWithDialogTest, BoxIsDisabledUntilTheCommandEnds) {
  std::vector<bool> enabled_inside;
  // Holds references to locals of this test, so it may run only while the test body does; the
  // dialog opens and closes inside Pick.
  dialogs_.while_open = [&] { enabled_inside.push_back(IsWindowEnabled(box().text1()) != FALSE); };
  Pick(GetParam());
  // The vector has one entry for each dialog: none gives {}, two give two entries, and a box left
  // enabled gives {true}, so each of these fails.
  EXPECT_EQ(enabled_inside, std::vector<bool>{false}) << "one dialog, shown with the box disabled";
  EXPECT_TRUE(IsWindowEnabled(box().text1()));
  EXPECT_EQ(GetFocus(), box().text1());
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandWithDialogTest, ::testing::Values(kMnuAbout, kChgTxtColor, kChgBkgColro),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           // Test names must be unique within the suite. A command added to the
                           // values needs a case of its own here, or it would share the default's
                           // name with kChgBkgColro.
                           switch (param_info.param) {
                             case kMnuAbout: return std::string("About");
                             case kChgTxtColor: return std::string("TextColour");
                             default: return std::string("BackgroundColour");
                           }
                         });

// Marks the left button as held for this thread, as during a drag, and queues its
// release: the system's move loop then starts and ends at once.
void HoldLeftButtonOnce(HWND window) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit of a key's byte means that the key is down. SetKeyboardState changes the state of
  // the calling thread only, so this must run on the thread that runs the move loop.
  keys[VK_LBUTTON] = 0x80;
  SetKeyboardState(keys);
  // Posted, not sent: the release has to wait in the queue until the move loop reads it. Sent, it
  // would be handled before the loop starts, and the loop would go on waiting for a release.
  PostMessageW(window, WM_LBUTTONUP, 0, 0);
}

// Undoes HoldLeftButtonOnce. A posted WM_LBUTTONUP does not change the key state, so without this
// the thread would go on seeing the button as held.
void ReleaseLeftButton() {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_LBUTTON] = 0;
  SetKeyboardState(keys);
}

TEST_F(MenuTest, MoveStartsTheSystemMoveByTheCaption) {
  std::vector<WPARAM> commands;
  // Both flags start at the value that fails their check, so a WM_SYSCOMMAND that never comes
  // cannot pass for a good one.
  bool enabled_at_command = true;
  bool captured_at_command = true;
  bool move_started = false;
  watch_.before_box_message = [&](UINT message, WPARAM wparam) {
    if (message == WM_SYSCOMMAND) {
      // The low four bits are kept on purpose, since they say how the move was started: 0xF010
      // (SC_MOVE) + 2 (HTCAPTION) = 0xF012.
      commands.push_back(wparam & 0xFFFF);
      enabled_at_command = IsWindowEnabled(box().text1()) != FALSE;
      captured_at_command = GetCapture() != nullptr;
      // Has to happen before the box handles this message, because the system's move loop runs
      // inside that handling and looks for a held button.
      HoldLeftButtonOnce(box().hwnd());
    }
    if (message == WM_ENTERSIZEMOVE) move_started = true;
  };
  Pick(kMnuMove);
  ReleaseLeftButton();
  EXPECT_EQ(commands, std::vector<WPARAM>{0xF012}) << "SC_MOVE by the caption (HTCAPTION)";
  EXPECT_FALSE(enabled_at_command);
  EXPECT_TRUE(move_started) << "the system's move of the box started";
  EXPECT_TRUE(IsWindowEnabled(box().text1()));

  // A press in the box captures the mouse; the move lets go of it first.
  SetCapture(box().text1());
  // Run directly, not through Pick: an open menu takes the mouse capture for itself, which would
  // disturb the capture set above.
  cmdline_->menu_holder().RunCommand(kMnuMove);
  // The watch callback is still in place and has marked the button as held again for this second
  // move.
  ReleaseLeftButton();
  EXPECT_FALSE(captured_at_command);
}

// Real key presses through the system's input queue, to the box in front.
using KeyStrokes = std::vector<std::pair<WORD, bool>>;  // each key, and whether it is released

// The strokes go in as one batch, so no other input can fall between them. They reach whichever
// window is in front, and SendInput returns before they are handled, so the caller must check the
// foreground window first and pump messages afterwards.
void PressKeys(const KeyStrokes& keys) {
  std::vector<INPUT> inputs;
  for (const auto& [key, up] : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

struct MenuKeyCase {
  const char* name;
  // In the order they are sent. Each key pressed must also be released, or it stays down for the
  // whole system after the test.
  KeyStrokes keys;
};

void PrintTo(const MenuKeyCase& c, std::ostream* os) { *os << c.name; }

class MenuKeyTest : public MenuTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTest, OpensTheSameMenuAtTheBox) {
  // Opened by the mouse first, to have a menu handle to compare the keyboard's opening with.
  RightClick();
  ASSERT_EQ(watch_.openings().size(), 1u);
  ASSERT_EQ(GetForegroundWindow(), box().hwnd());
  // Set before the keys go out: the menu opens inside PumpUntil, whose caller gets no turn until
  // the menu's modal loop has been answered.
  watch_.PickNext(kMnuHist);
  PressKeys(GetParam().keys);
  // Both conditions are needed, as the opening is recorded while the menu still shows and the
  // history window appears only once the pick has run.
  ASSERT_TRUE(PumpUntil([&] { return watch_.openings().size() == 2 && history() != nullptr; }));
  const MenuWatch::Opening& opening = watch_.openings()[1];
  EXPECT_EQ(opening.menu, watch_.openings()[0].menu);
  EXPECT_EQ(opening.owner, box().hwnd());
  EXPECT_FALSE(opening.box_enabled);
  const RECT text = WindowRectOf(box().text1());
  EXPECT_EQ(opening.frame.left, text.left) << "below the box";
  // A rectangle's bottom is the first row outside it, so equality means that the menu touches the
  // box without covering it.
  EXPECT_EQ(opening.frame.top, text.bottom);
  EXPECT_TRUE(IsWindowVisible(history()->hwnd())) << "the pick ran";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(MenuKeyCase{"MenuKey", {{VK_APPS, false}, {VK_APPS, true}}},
                      MenuKeyCase{"ShiftF10", {{VK_SHIFT, false}, {VK_F10, false}, {VK_F10, true}, {VK_SHIFT, true}}}),
    [](const ::testing::TestParamInfo<MenuKeyCase>& param_info) { return std::string(param_info.param.name); });

// What a message box shows: its title, its text, the captions of its visible buttons,
// and whether it shows an icon.
struct MessageBoxSeen {
  std::wstring title;
  std::wstring text;
  std::vector<std::wstring> buttons;
  bool icon = false;
  bool box_enabled = true;
};

MessageBoxSeen Read(HWND dialog, HWND text1) {
  MessageBoxSeen seen;
  wchar_t title[128] = L"";
  GetWindowTextW(dialog, title, 128);
  seen.title = title;
  // 0xFFFF is the control id of a message box's text.
  seen.text = ControlText(dialog, 0xFFFF);
  seen.box_enabled = IsWindowEnabled(text1) != FALSE;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // Hidden children are passed over, so that the buttons listed are those a user could see.
    if (!IsWindowVisible(child)) continue;
    wchar_t class_name[32] = L"";
    GetClassNameW(child, class_name, 32);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if (lstrcmpiW(class_name, L"Button") == 0) seen.buttons.push_back(ControlText(dialog, GetDlgCtrlID(child)));
    // The static type is a number in the low bits, not a set of flags: SS_ICON is 3 and SS_CENTER
    // is 1, so testing single bits would take centred text for an icon. An icon control that holds
    // no icon does not count either.
    if (lstrcmpiW(class_name, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(child, STM_GETICON, 0, 0) != 0) {
      seen.icon = true;
    }
  }
  return seen;
}

TEST_F(MenuWithSystemDialogs, AboutShowsTheRealMessageBoxOwnedByTheBox) {
  MessageBoxSeen seen;
  // Must be watching before Pick, which does not return until the message box has been closed.
  DialogWatch dismisser(box().hwnd(), [&](HWND dialog) {
    seen = Read(dialog, box().text1());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Pick(kMnuAbout);
  // Joined before `seen` is read, since the callback is what fills it.
  ASSERT_TRUE(dismisser.Join()) << "no message box owned by the box";
  EXPECT_EQ(seen.title, L"Quorvast 1.2");
  EXPECT_EQ(seen.text, L"Quorvast\r\nVersion 1.2\r\nA one-line run box for the desktop.");
  EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"OK"});
  EXPECT_FALSE(seen.icon);
  EXPECT_FALSE(seen.box_enabled);
  EXPECT_TRUE(IsWindowEnabled(box().text1()));
  EXPECT_EQ(GetForegroundWindow(), box().hwnd());
  EXPECT_EQ(GetFocus(), box().text1());
}

}  // namespace
}  // namespace quorvast::testing_support
