#include "fltk/popup_menu.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include "fltk/cmdline_window.h"
#include "fltk/screen.h"
#include "fltk/x11_desktop.h"

namespace quorvast::fltk {
namespace {

// FLTK underlines the letter after '&' in a menu label and takes its key, and "&&"
// shows one '&': the captions mark their access keys so already (text/catalogue.h).
std::string LiteralLabel(std::string_view caption) { return std::string(caption); }

}  // namespace

FltkPopupMenu::FltkPopupMenu(std::span<const MenuItemDesign> items, int dpi, const FltkCmdLine* box) : box_(box) {
  captions_.reserve(items.size());
  for (const MenuItemDesign& item : items) {
    if (item.id != 0) captions_.push_back(LiteralLabel(item.caption));
  }
  auto caption = captions_.begin();
  for (const MenuItemDesign& item : items) {
    if (item.id == 0) {
      if (!items_.empty()) items_.back().flags |= FL_MENU_DIVIDER;
      continue;
    }
    Fl_Menu_Item entry{};
    entry.label(FL_NORMAL_LABEL, (caption++)->c_str());  // drawn as text, never as a symbol
    entry.labelsize(FontSizeAt(dpi));
    entry.argument(item.id);
    items_.push_back(entry);
  }
  items_.push_back(Fl_Menu_Item{});
}

int FltkPopupMenu::Track(MenuAnchor anchor) {
  int root_x = 0;
  int root_y = 0;
  if (box_ && anchor == MenuAnchor::Box) {
    const Fl_Window& window = box_->window();
    root_x = window.x_root() + box_->text1().x();
    root_y = window.y_root() + box_->text1().y() + box_->text1().h();
  } else {
    const PointerState pointer = QueryPointer();
    root_x = pointer.root_x;
    root_y = pointer.root_y;
  }
  // FLTK places a popup relative to the window of the latest event.
  const int x = root_x - (Fl::event_x_root() - Fl::event_x());
  const int y = root_y - (Fl::event_y_root() - Fl::event_y());
  const Fl_Menu_Item* picked = items_.front().popup(x, y);
  return picked ? static_cast<int>(picked->argument()) : 0;
}

std::span<const Fl_Menu_Item> FltkPopupMenu::items() const { return {items_.data(), items_.size() - 1}; }

}  // namespace quorvast::fltk
