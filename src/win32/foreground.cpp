#include "win32/foreground.h"

namespace quorvast::win32 {

void BringToFront(HWND window) {
  // Becoming the foreground window does not always raise it (Wine leaves it where it
  // was in the Z-order): raise it first.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
}

}  // namespace quorvast::win32
