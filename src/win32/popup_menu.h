// The box's popup menu on Windows. It is tracked on behalf of the box itself, which
// then receives the menu's messages: no hidden window of its own is needed to own it.
#pragma once

#include <windows.h>

#include <span>

#include "platform/popup_menu_view.h"
#include "win32/handles.h"

namespace quorvast::win32 {

class CmdLineWindow;

class PopupMenu final : public PopupMenuView {
 public:
  PopupMenu(std::span<const MenuItemDesign> items, const CmdLineWindow& box);

  // At the pointer, or below the box's text for the keyboard.
  int Track(MenuAnchor anchor) override;

  HMENU menu() const { return menu_.get(); }

 private:
  const CmdLineWindow& box_;
  UniqueMenu menu_;
};

}  // namespace quorvast::win32
