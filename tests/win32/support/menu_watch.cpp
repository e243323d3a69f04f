/*
 * Subclasses two windows and reacts to their menu messages from inside the menu's modal loop,
 * where the test's own code cannot run. An idle message leads to a recorded opening and posted
 * keys; a timer covers menus for which no such message arrives. Both paths share the flag for the
 * menu now open and the list of openings.
 */
#include "support/menu_watch.h"

#include <commctrl.h>

namespace quorvast::testing_support {
namespace {

constexpr UINT_PTR kWatchSubclassId = 0x7e57;
constexpr UINT_PTR kWatchTimerId = 0x7e57;
constexpr UINT kTickMilliseconds = 200;
constexpr int kTicksBeforeDismissal = 25;  // five seconds

// A shown popup menu of this thread, or null.
HWND ShownMenuOfThisThread() {
  HWND menu = nullptr;
  while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
    if (IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == GetCurrentThreadId()) return menu;
  }
  return nullptr;
}

void PostKey(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  // Repeat count 1 in the low bits; bits 30 and 31 mark a key that was down and is now released.
  PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// How many presses of the down arrow reach the item `command` from no selection:
// separators are skipped. 0 when the menu has no such item.
int DownPressesTo(HMENU menu, int command) {
  // With the items A, separator, B, the result for B is 2.
  int presses = 0;
  for (int index = 0; index < GetMenuItemCount(menu); ++index) {
    if ((GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION) & MF_SEPARATOR) != 0) continue;
    ++presses;
    if (GetMenuItemID(menu, index) == static_cast<UINT>(command)) return presses;
  }
  return 0;
}

}  // namespace

MenuWatch::MenuWatch(HWND box, HWND text1) : box_(box), text1_(text1) {
  for (const HWND window : {box_, text1_}) {
    // The windows hold a bare pointer to this watch, so the destructor must detach Proc before the
    // object goes away.
    SetWindowSubclass(window, Proc, kWatchSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  SetTimer(text1_, kWatchTimerId, kTickMilliseconds, nullptr);
}

MenuWatch::~MenuWatch() {
  KillTimer(text1_, kWatchTimerId);
  for (const HWND window : {box_, text1_}) RemoveWindowSubclass(window, Proc, kWatchSubclassId);
}

LRESULT CALLBACK MenuWatch::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR self) {
  auto& watch = *reinterpret_cast<MenuWatch*>(self);
  if (hwnd == watch.box_ && watch.before_box_message) watch.before_box_message(message, wparam);
  if (message == WM_ENTERIDLE && wparam == MSGF_MENU && !watch.menu_handled_) {
    // Set before the call, since idle messages repeat while the menu is open and each would
    // otherwise record it and use up another pick.
    watch.menu_handled_ = true;
    watch.OnMenuIdle(hwnd, reinterpret_cast<HWND>(lparam));
  }
  if (message == WM_EXITMENULOOP) watch.menu_handled_ = false;
  if (message == WM_TIMER && wparam == kWatchTimerId && hwnd == watch.text1_) {
    watch.OnTimer();
    return 0;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

void MenuWatch::OnTimer() {
  const HWND menu = ShownMenuOfThisThread();
  if (menu == nullptr || menu_handled_) {
    // Starting over here makes the count cover consecutive ticks only: 25 ticks of 200 ms with an
    // unhandled menu on show.
    unhandled_ticks_ = 0;
    return;
  }
  if (++unhandled_ticks_ < kTicksBeforeDismissal) return;
  // A menu that outlives the Escape gets a full count again before it is recorded and dismissed
  // once more.
  unhandled_ticks_ = 0;
  openings_.push_back({nullptr, reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)), {}, false});
  PostKey(menu, VK_ESCAPE);
}

void MenuWatch::OnMenuIdle(HWND owner, HWND menu_window) {
  Opening opening;
  opening.owner = owner;
  opening.menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
  GetWindowRect(menu_window, &opening.frame);
  opening.box_enabled = IsWindowEnabled(text1_) != FALSE;
  openings_.push_back(opening);
  if (while_open) while_open(menu_window);
  const int command = picks_.empty() ? 0 : picks_.front();
  // The pick is used up even when this menu turns out not to have the item.
  if (!picks_.empty()) picks_.pop_front();
  const int presses = command == 0 ? 0 : DownPressesTo(opening.menu, command);
  // Keys are posted, not sent, so the menu's loop reads them after this handler returns.
  if (presses == 0) return PostKey(menu_window, VK_ESCAPE);
  for (int i = 0; i < presses; ++i) PostKey(menu_window, VK_DOWN);
  PostKey(menu_window, VK_RETURN);
}

POINT MenuBoxTest::PressPointOnScreen() {
  POINT at = kPressAt;
  ClientToScreen(box().text1(), &at);
  return at;
}

void MenuBoxTest::Press(UINT down, UINT up, WPARAM held) {
  const POINT at = PressPointOnScreen();
  SetCursorPos(at.x, at.y);
  // The messages carry client coordinates, while the pointer was placed in screen coordinates.
  const LPARAM where = MAKELPARAM(kPressAt.x, kPressAt.y);
  PostMessageW(box().text1(), down, held, where);
  Pump();  // a menu opened by the press closes before the release, as when the button is held
  PostMessageW(box().text1(), up, 0, where);
  Pump();
}

}  // namespace quorvast::testing_support
