// One C++ object per window: attached on WM_NCCREATE, its HandleMessage gets every
// message after that. Destroying the object detaches it before the window goes.
#pragma once

#include <windows.h>

namespace quorvast::win32 {

// `Window` has `HWND hwnd_` and `LRESULT HandleMessage(UINT, WPARAM, LPARAM)`,
// and is passed as the lpParam of CreateWindowEx.
template <typename Window>
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    self = static_cast<Window*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->HandleMessage(message, wparam, lparam);
}

// Detaches the object from its window and destroys the window.
inline void DetachAndDestroy(HWND hwnd) {
  if (hwnd == nullptr) return;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
}

}  // namespace quorvast::win32
