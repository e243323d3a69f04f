// The menu holder's popup menu on FLTK.
#pragma once

#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>

#include <span>
#include <string>
#include <vector>

#include "platform/popup_menu_view.h"

namespace quorvast::fltk {

class AccessibilityNotifier;
class FltkCmdLine;

class FltkPopupMenu final : public PopupMenuView {
 public:
  // Items with id 0 become a divider below the item before them. Captions are
  // shown as they stand ('&' marks no shortcut), in a font scaled to `dpi`. It opens
  // for `box`; without one, always at the pointer. A screen reader's link, when given,
  // hears of it opening, its highlighted item and its closing.
  FltkPopupMenu(std::span<const MenuItemDesign> items, int dpi, const FltkCmdLine* box = nullptr,
                AccessibilityNotifier* accessibility = nullptr);
  FltkPopupMenu(const FltkPopupMenu&) = delete;
  FltkPopupMenu& operator=(const FltkPopupMenu&) = delete;
  ~FltkPopupMenu() override;

  // At the pointer, or below the box for the keyboard; synchronous.
  int Track(MenuAnchor anchor) override;

  // The menu as FLTK shows it, without its end mark.
  std::span<const Fl_Menu_Item> items() const;

 private:
  // FLTK keeps the highlighted item to itself; it draws the highlight's box just before
  // that item's label: the two drawing functions of the menu's look tell it.
  static void DrawHighlight(int x, int y, int width, int height, Fl_Color colour);
  static void DrawItemLabel(const Fl_Label* label, int x, int y, int width, int height, Fl_Align align);
  static void MeasureItemLabel(const Fl_Label* label, int& width, int& height);
  void ItemDrawn(const char* caption, bool highlighted);
  static void TellHighlighted(void* data);

  const FltkCmdLine* box_;
  AccessibilityNotifier* accessibility_;
  Fl_Menu_Button look_;   // the menu's look, which FLTK takes from a menu widget; never shown
  int highlighted_ = -1;  // as last drawn
  int told_ = -1;         // as told to the screen reader's link
  std::vector<std::string> captions_;
  std::vector<Fl_Menu_Item> items_;  // ends with an empty item
};

}  // namespace quorvast::fltk
