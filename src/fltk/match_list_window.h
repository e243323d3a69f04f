// The completion list on FLTK: a borderless window that the window manager leaves
// alone (override-redirect), of the type of a combo box's list, holding a list, shown
// under the box (above it where the monitor ends). It never takes the keyboard focus:
// the caret stays in the box, and the window manager's active window stays the box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cmdline_view.h"
#include "text/catalogue.h"

class Fl_Image;
class Fl_Menu_Window;
class Fl_Select_Browser;
class Fl_Window;

namespace quorvast::fltk {

class FltkMatchList {
 public:
  // A click on an entry reaches `events`. Its text and icons are of the size of `dpi`;
  // the kinds' words in the language of `catalogue` (null: English).
  FltkMatchList(CmdLineEvents& events, int dpi, const Catalogue* catalogue);
  FltkMatchList(const FltkMatchList&) = delete;
  FltkMatchList& operator=(const FltkMatchList&) = delete;
  ~FltkMatchList();

  // Shows `entries` under `box`, the one at `selected` marked; hides the list when
  // there are none.
  void Show(const Fl_Window& box, const std::vector<std::string>& entries, int selected);
  // What each entry of the next Show is, marked beside it.
  void SetKinds(std::vector<MatchKind> kinds);
  const std::vector<MatchKind>& kinds() const;
  // The icon that each entry of the next Show shows beside it (empty: none). When any
  // has one, every entry's text starts after the icons' column.
  void SetIcons(std::vector<std::string> icons);
  // The icon that the entry `entry` (0 the first) showed when it was last drawn; null
  // while it has shown none.
  const Fl_Image* IconDrawn(int entry) const;
  bool shown() const;

  const Fl_Menu_Window& window() const;
  const Fl_Select_Browser& list() const;

 private:
  class List;

  std::unique_ptr<Fl_Menu_Window> window_;
  List* list_;  // a child of window_
};

}  // namespace quorvast::fltk
