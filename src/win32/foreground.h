// Bringing a window to the front.
#pragma once

#include <windows.h>

namespace quorvast::win32 {

// Puts `window` on top of the other windows and makes it the foreground window.
void BringToFront(HWND window);

}  // namespace quorvast::win32
