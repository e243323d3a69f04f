// The menu holder's popup menu on FLTK.
#pragma once

#include <FL/Fl_Menu_Item.H>

#include <span>
#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace quorvast::fltk {

class FltkPopupMenu final : public PopupMenuView {
 public:
  // Items with id 0 become a divider below the item before them. Captions are
  // shown as they stand ('&' marks no shortcut), in a font scaled to `dpi`.
  FltkPopupMenu(std::span<const MenuItemDesign> items, int dpi);

  // At the pointer, or below the box for the keyboard; synchronous.
  int Track(const CmdLineView& owner, MenuAnchor anchor) override;

  // The menu as FLTK shows it, without its end mark.
  std::span<const Fl_Menu_Item> items() const;

 private:
  std::vector<std::string> captions_;
  std::vector<Fl_Menu_Item> items_;  // ends with an empty item
};

}  // namespace quorvast::fltk
