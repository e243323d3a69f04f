#include "fltk/popup_menu.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "fltk/accessibility/notifier.h"
#include "fltk/cmdline_window.h"
#include "fltk/screen.h"
#include "fltk/x11_desktop.h"

namespace quorvast::fltk {
namespace {

// FLTK underlines the letter after '&' in a menu label and takes its key, and "&&"
// shows one '&': the captions mark their access keys so already (text/catalogue.h).
std::string LiteralLabel(std::string_view caption) { return std::string(caption); }

// The menu's own box and label types: FLTK's flat box and plain label, drawn the same.
constexpr auto kHighlightBox = static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE);
constexpr auto kItemLabel = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE);

// The menu being tracked: FLTK's drawing functions take no data of their own.
FltkPopupMenu* tracked = nullptr;
bool highlight_drawn = false;  // the highlight's box drawn, its item's label next

}  // namespace

FltkPopupMenu::FltkPopupMenu(std::span<const MenuItemDesign> items, int dpi, const FltkCmdLine* box,
                             AccessibilityNotifier* accessibility)
    : box_(box), accessibility_(accessibility), look_(0, 0, 0, 0) {
  if (Fl_Group* group = look_.parent()) group->remove(look_);
  look_.down_box(kHighlightBox);
  Fl::set_boxtype(kHighlightBox, DrawHighlight, 0, 0, 0, 0);
  Fl::set_labeltype(kItemLabel, DrawItemLabel, MeasureItemLabel);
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
    entry.label(kItemLabel, (caption++)->c_str());  // drawn as text, never as a symbol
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
  // FLTK places a popup relative to the window of the latest event (its look is in no
  // window).
  const int x = root_x - (Fl::event_x_root() - Fl::event_x());
  const int y = root_y - (Fl::event_y_root() - Fl::event_y());
  if (accessibility_) {
    std::vector<std::string> names;
    for (const std::string& caption : captions_) names.push_back(SpokenCaption(caption));
    accessibility_->MenuOpened(names);
  }
  tracked = this;
  highlighted_ = told_ = -1;
  const Fl_Menu_Item* picked = items_.front().popup(x, y, nullptr, nullptr, &look_);
  tracked = nullptr;
  Fl::remove_timeout(TellHighlighted, this);
  if (accessibility_) accessibility_->MenuClosed();
  return picked ? static_cast<int>(picked->argument()) : 0;
}

std::span<const Fl_Menu_Item> FltkPopupMenu::items() const { return {items_.data(), items_.size() - 1}; }

void FltkPopupMenu::DrawHighlight(int x, int y, int width, int height, Fl_Color colour) {
  Fl::get_boxtype(FL_FLAT_BOX)(x, y, width, height, colour);
  highlight_drawn = true;
}

// As FLTK's plain label.
void FltkPopupMenu::DrawItemLabel(const Fl_Label* label, int x, int y, int width, int height, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  fl_draw(label->value, x, y, width, height, align, label->image);
  const bool highlighted = highlight_drawn;
  highlight_drawn = false;
  if (tracked) tracked->ItemDrawn(label->value, highlighted);
}

void FltkPopupMenu::MeasureItemLabel(const Fl_Label* label, int& width, int& height) {
  fl_font(label->font, label->size);
  fl_measure(label->value, width, height);
}

FltkPopupMenu::~FltkPopupMenu() { Fl::remove_timeout(TellHighlighted, this); }

// Drawn highlighted, the item is the highlighted one; drawn plain, it is not any more.
// As the highlight moves, the item left is drawn first: what is told is where it is
// once the menu has been drawn.
void FltkPopupMenu::ItemDrawn(const char* caption, bool highlighted) {
  int index = 0;
  while (index < static_cast<int>(captions_.size()) && captions_[static_cast<std::size_t>(index)].c_str() != caption) {
    ++index;
  }
  if (index == static_cast<int>(captions_.size())) return;
  int now = highlighted_;
  if (highlighted) {
    now = index;
  } else if (index == highlighted_) {
    now = -1;
  }
  if (now == highlighted_) return;
  highlighted_ = now;
  if (accessibility_ && !Fl::has_timeout(TellHighlighted, this)) Fl::add_timeout(0.0, TellHighlighted, this);
}

void FltkPopupMenu::TellHighlighted(void* data) {
  auto& self = *static_cast<FltkPopupMenu*>(data);
  if (self.highlighted_ == self.told_) return;
  self.told_ = self.highlighted_;
  self.accessibility_->MenuHighlighted(self.told_);
}

}  // namespace quorvast::fltk
