/*
 * Builds a popup menu from the item designs and tracks it for the box, beside a window that is
 * created without being shown. Track places the menu, blocks until it closes and returns the
 * choice.
 */
#include "platform/win32/menu_holder_window.h"

#include "platform/win32/cmdline_window.h"
#include "platform/win32/text.h"
#include "platform/win32/window_proc.h"

namespace quorvast::win32 {

MenuHolderWindow::MenuHolderWindow(std::span<const MenuItemDesign> items, HWND owner, const wchar_t* window_class)
    : menu_(CreatePopupMenu()) {
  // The returned handle is not stored here; `this` travels along as the creation parameter.
  CreateWindowExW(WS_EX_TOOLWINDOW, window_class, L"main", WS_POPUP, 0, 0, 0, 0, owner, nullptr,
                  GetModuleHandleW(nullptr), this);
  for (const MenuItemDesign& item : items) {
    // Id 0 marks a separator, which keeps 0 free as Track's answer for no choice.
    if (item.id == 0) {
      AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu_.get(), MF_STRING, static_cast<UINT_PTR>(item.id), Widen(item.caption).c_str());
    }
  }
}

MenuHolderWindow::~MenuHolderWindow() { DetachAndDestroy(hwnd_); }

int MenuHolderWindow::Track(const CmdLineView& owner, MenuAnchor anchor) {
  const auto& box = static_cast<const CmdLineWindow&>(owner);
  POINT at{};
  if (anchor == MenuAnchor::Mouse) {
    GetCursorPos(&at);
  } else {
    RECT text{};
    GetWindowRect(box.text1(), &text);
    at = {text.left, text.bottom};
  }
  // The menu closes properly on a click elsewhere only if its owner is in front.
  SetForegroundWindow(box.hwnd());
  // With TPM_RETURNCMD the picked id is the return value, and no WM_COMMAND is sent.
  const BOOL picked = TrackPopupMenuEx(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                       at.x, at.y, box.hwnd(), nullptr);
  return static_cast<int>(picked);
}

LRESULT MenuHolderWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace quorvast::win32
