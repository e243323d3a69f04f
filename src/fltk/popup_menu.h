// The menu holder's popup menu on FLTK.
#pragma once

#include <FL/Fl_Menu_Item.H>

#include <span>
#include <string>
#include <vector>

#include "platform/popup_menu_view.h"

namespace quorvast::fltk {

class FltkCmdLine;

class FltkPopupMenu final : public PopupMenuView {
 public:
  // Items with id 0 become a divider below the item before them. Captions are
  // shown as they stand ('&' marks no shortcut), in a font scaled to `dpi`. It opens
  // for `box`; without one, always at the pointer.
  FltkPopupMenu(std::span<const MenuItemDesign> items, int dpi, const FltkCmdLine* box = nullptr);

  // At the pointer, or below the box for the keyboard; synchronous.
  int Track(MenuAnchor anchor) override;

  // The menu as FLTK shows it, without its end mark.
  std::span<const Fl_Menu_Item> items() const;

 private:
  const FltkCmdLine* box_;
  std::vector<std::string> captions_;
  std::vector<Fl_Menu_Item> items_;  // ends with an empty item
};

}  // namespace quorvast::fltk
