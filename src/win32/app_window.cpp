#include "win32/app_window.h"

#include "win32/cmdline_window.h"
#include "win32/single_copy.h"
#include "win32/window_proc.h"

namespace quorvast::win32 {

AppWindow::AppWindow(const wchar_t* window_class, const wchar_t* title) {
  CreateWindowExW(WS_EX_TOOLWINDOW, window_class, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  // A copy started without elevation must still reach an elevated one. Where the
  // system has no such filter there is nothing to let through.
  if (hwnd_ != nullptr) LetMessageThrough(hwnd_, kActivateBoxMessage, SystemMessageFilterFunctions());
}

AppWindow::~AppWindow() { DetachAndDestroy(hwnd_); }

LRESULT AppWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kActivateBoxMessage) {
    if (box_ == nullptr) return FALSE;
    box_->Activate();
    return TRUE;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace quorvast::win32
