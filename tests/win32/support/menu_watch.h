// The box's popup menu seen from inside its own modal loop. The box and its Text1 are
// subclassed for the watch's lifetime; at the first idle moment of each menu that
// either of them owns (WM_ENTERIDLE from the menu) the watch records the menu, then
// picks an item or dismisses it with keys posted to the menu, as a user would. A menu
// of this thread owned by any other window is found by a timer of Text1's, recorded
// without an owner and dismissed, so that a test fails instead of waiting forever.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <vector>

#include "support/box_fixture.h"

namespace quorvast::testing_support {

class MenuWatch {
 public:
  struct Opening {
    HWND owner = nullptr;      // on whose behalf the menu opened
    HMENU menu = nullptr;      // the menu shown
    RECT frame{};              // the menu's window on the screen
    bool box_enabled = false;  // Text1 at that moment
  };

  MenuWatch(HWND box, HWND text1);
  ~MenuWatch();
  MenuWatch(const MenuWatch&) = delete;
  MenuWatch& operator=(const MenuWatch&) = delete;

  // The next menu to open picks the item with this id, moving to it with the arrow
  // keys and pressing Enter; 0 dismisses it with Escape. A menu with nothing queued,
  // or without the item, is dismissed.
  void PickNext(int command) { picks_.push_back(command); }

  const std::vector<Opening>& openings() const { return openings_; }

  // Runs inside each open menu, after it was recorded and before the pick.
  std::function<void(HWND menu_window)> while_open;
  // Runs before the box handles any message sent or posted to it.
  std::function<void(UINT message, WPARAM wparam)> before_box_message;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR self);
  void OnMenuIdle(HWND owner, HWND menu_window);
  // Dismisses a menu that has shown for a while without its idle moment reaching us.
  void OnTimer();

  HWND box_;
  HWND text1_;
  bool menu_handled_ = false;  // for the menu open now; cleared when its loop ends
  int unhandled_ticks_ = 0;    // how long a menu has shown that nobody handled
  std::deque<int> picks_;
  std::vector<Opening> openings_;
};

// A box with its menu watched, and mouse presses on it.
class MenuBoxTest : public BoxTest {
 protected:
  // The point of Text1 where the tests press, in its client coordinates.
  static constexpr POINT kPressAt{40, 10};

  // Puts the mouse pointer over the box and posts a press and then a release of a
  // button to Text1, as the mouse does, dispatching what each causes.
  void Press(UINT down, UINT up, WPARAM held);
  void RightClick() { Press(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON); }
  // Opens the menu with a right click and picks `command` in it.
  void Pick(int command) {
    watch_.PickNext(command);
    RightClick();
  }
  POINT PressPointOnScreen();

  MenuWatch watch_{box().hwnd(), box().text1()};
};

}  // namespace quorvast::testing_support
