#include "fltk/match_list_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Select_Browser.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "fltk/list_icons.h"
#include "fltk/screen.h"
#include "fltk/x11_desktop.h"

namespace quorvast::fltk {

// The list: a press on an entry reports it, and nothing takes the focus from the box.
class FltkMatchList::List final : public Fl_Select_Browser {
 public:
  List(int dpi, CmdLineEvents& events, const Catalogue* catalogue)
      : Fl_Select_Browser(0, 0, 1, 1), events_(events), catalogue_(catalogue), icons_(dpi) {
    format_char('\0');  // no formatting codes: '@' is a character like any other
    column_char('\0');
    textsize(FontSizeAt(dpi));
    has_scrollbar(0);
    visible_focus(0);
  }

  // The height of a row, once there is one.
  int RowHeight() { return item_height(item_first()); }

  void SetKinds(std::vector<MatchKind> kinds) { kinds_ = std::move(kinds); }
  const std::vector<MatchKind>& kinds() const { return kinds_; }
  void ClearDrawnIcons() { drawn_icons_.clear(); }
  void ForgetIconLookUps() { icons_.ForgetLookUps(); }
  void SetIcons(std::vector<std::string> icons) {
    icons_shown_ = std::any_of(icons.begin(), icons.end(), [](const std::string& icon) { return !icon.empty(); });
    icon_names_ = std::move(icons);
  }
  const std::vector<std::string>& icon_names() const { return icon_names_; }
  // The icon drawn in the row `line` (0 the first) when it was last drawn; null for none.
  const Fl_Image* IconDrawn(std::size_t line) const {
    return line < drawn_icons_.size() ? drawn_icons_[line] : nullptr;
  }

  // The entry's icon when the list has icons (a place kept for it when it has none),
  // the entry, and at the right its kind's word, dimmed.
  void item_draw(void* item, int x, int y, int w, int h) const override {
    const auto line = static_cast<std::size_t>(lineno(item) - 1);
    if (icons_shown_) {
      const int column = h + textsize() / 3;
      DrawIcon(line, x, y, h);
      x += column;
      w -= column;
    }
    const std::string label(line < kinds_.size() ? Translated(catalogue_, MatchKindLabel(kinds_[line])) : "");
    if (label.empty()) {
      Fl_Select_Browser::item_draw(item, x, y, w, h);
      return;
    }
    fl_font(textfont(), textsize());
    const int label_width = static_cast<int>(fl_width(label.c_str())) + textsize();
    fl_push_clip(x, y, w - label_width, h);
    Fl_Select_Browser::item_draw(item, x, y, w - label_width, h);
    fl_pop_clip();
    fl_font(textfont(), textsize());
    const Fl_Color text = item_selected(item) != 0 ? fl_contrast(textcolor(), selection_color()) : textcolor();
    fl_color(fl_inactive(text));
    fl_draw(label.c_str(), x + w - label_width, y, label_width - 3, h, FL_ALIGN_RIGHT);
  }

  int handle(int event) override {
    if (event == FL_PUSH) {
      if (void* item = find_item(Fl::event_y())) events_.OnMatchClicked(lineno(item) - 1);
      return 1;
    }
    if (event == FL_DRAG || event == FL_RELEASE) return 1;
    return Fl_Select_Browser::handle(event);
  }

 private:
  // Loaded at its row's first drawing, and kept: only the rows drawn cost a look-up.
  void DrawIcon(std::size_t line, int x, int y, int h) const {
    if (drawn_icons_.size() < icon_names_.size()) drawn_icons_.resize(icon_names_.size(), nullptr);
    if (line >= icon_names_.size()) return;
    Fl_Image* icon = icons_.Icon(icon_names_[line], h - 2);
    drawn_icons_[line] = icon;
    if (icon != nullptr) icon->draw(x + 1 + (h - 2 - icon->w()) / 2, y + (h - icon->h()) / 2);
  }

  CmdLineEvents& events_;
  const Catalogue* catalogue_;
  std::vector<MatchKind> kinds_;
  std::vector<std::string> icon_names_;
  bool icons_shown_ = false;
  mutable ListIcons icons_;  // drawing fills its cache
  mutable std::vector<const Fl_Image*> drawn_icons_;
};

FltkMatchList::FltkMatchList(CmdLineEvents& events, int dpi, const Catalogue* catalogue)
    : window_(std::make_unique<Fl_Menu_Window>(1, 1)), list_(new List(dpi, events, catalogue)) {
  window_->end();
  window_->box(FL_BORDER_BOX);
  // Out of the window manager's hands, as FLTK's menus are: a managed window would be
  // made active at each show by the managers that give a new window the focus, and
  // the keys typed meanwhile would reach the list.
  window_->set_override();
}

FltkMatchList::~FltkMatchList() = default;

void FltkMatchList::Show(const Fl_Window& box, const std::vector<std::string>& entries, int selected) {
  if (entries.empty()) {
    window_->hide();
    return;
  }
  // Each opening of the list looks again for the icons it lacked: one may have been
  // installed with its application meanwhile.
  if (!shown()) list_->ForgetIconLookUps();
  list_->clear();
  list_->ClearDrawnIcons();
  for (const std::string& entry : entries) list_->add(entry.c_str());
  list_->value(selected + 1);  // 0: none
  const int height = static_cast<int>(entries.size()) * list_->RowHeight() + Fl::box_dh(list_->box());
  int top = box.y() + box.h();
  int screen_x = 0;
  int screen_y = 0;
  int screen_w = 0;
  int screen_h = 0;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h, box.x(), box.y());
  if (top + height > screen_y + screen_h && box.y() - height >= screen_y) top = box.y() - height;
  window_->resize(box.x(), top, box.w(), height);
  list_->resize(0, 0, box.w(), height);
  const bool was_shown = window_->shown() != 0;
  window_->show();
  if (!was_shown) {
    SetWindowType(*window_, "_NET_WM_WINDOW_TYPE_COMBO");
    SetTransientFor(*window_, box);
  }
  list_->redraw();
}

void FltkMatchList::SetKinds(std::vector<MatchKind> kinds) { list_->SetKinds(std::move(kinds)); }

const std::vector<MatchKind>& FltkMatchList::kinds() const { return list_->kinds(); }

void FltkMatchList::SetIcons(std::vector<std::string> icons) { list_->SetIcons(std::move(icons)); }

const Fl_Image* FltkMatchList::IconDrawn(int entry) const {
  return entry < 0 ? nullptr : list_->IconDrawn(static_cast<std::size_t>(entry));
}

bool FltkMatchList::shown() const { return window_->visible() != 0; }

const Fl_Menu_Window& FltkMatchList::window() const { return *window_; }

const Fl_Select_Browser& FltkMatchList::list() const { return *list_; }

}  // namespace quorvast::fltk
