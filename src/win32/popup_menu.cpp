/*
 * Builds a native menu from the designed items once, then shows it on demand and hands the picked
 * item's id back to the caller.
 */
#include "win32/popup_menu.h"

#include "win32/cmdline_window.h"
#include "win32/text.h"

namespace quorvast::win32 {

PopupMenu::PopupMenu(std::span<const MenuItemDesign> items, const CmdLineWindow& box)
    : box_(box), menu_(CreatePopupMenu()) {
  for (const MenuItemDesign& item : items) {
    // Id 0 marks a separator, so no entry carries the value that Track returns when nothing is
    // picked.
    if (item.id == 0) {
      AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu_.get(), MF_STRING, static_cast<UINT_PTR>(item.id), Widen(item.caption).c_str());
    }
  }
}

int PopupMenu::Track(MenuAnchor anchor) {
  POINT at{};
  if (anchor == MenuAnchor::Mouse) {
    GetCursorPos(&at);
  } else {
    RECT text{};
    GetWindowRect(box_.text1(), &text);
    at = {text.left, text.bottom};
  }
  // The menu closes properly on a click elsewhere only if its owner is in front.
  SetForegroundWindow(box_.hwnd());
  // With TPM_RETURNCMD the result is the picked id, not a success flag.
  const BOOL picked = TrackPopupMenuEx(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                       at.x, at.y, box_.hwnd(), nullptr);
  return static_cast<int>(picked);
}

}  // namespace quorvast::win32
