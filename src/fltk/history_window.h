// The history window on FLTK: a small fixed utility window holding the list.
#pragma once

#include <functional>
#include <memory>

#include "fltk/accessibility/notifier.h"
#include "fltk/x11_desktop.h"
#include "platform/history_view.h"

class Fl_Hold_Browser;
class Fl_Window;

namespace quorvast::fltk {

class FltkHistory final : public HistoryView {
 public:
  // Created hidden, its frame's top-left corner at `top_left`, converted at `dpi`.
  // When the user closes it, `return_focus` runs before the close request goes on.
  // `caption` is kHistory's in the user's language; tells `accessibility` of itself.
  FltkHistory(TwipPoint top_left, HistoryEvents& events, int dpi, std::string_view caption,
              std::function<void()> return_focus, AccessibilityNotifier& accessibility);
  FltkHistory(const FltkHistory&) = delete;
  FltkHistory& operator=(const FltkHistory&) = delete;
  // Hides the window at once; FLTK deletes it with its entries as soon as no
  // handler of it runs any more (it may be its own close handler that ends it).
  ~FltkHistory() override;

  // Entries are kept exactly as given; no character is special.
  void Append(std::string_view line) override;
  int Count() const override;
  std::string EntryAt(int index) const override;
  int SelectedIndex() const override;
  // A utility window without a taskbar entry that can be moved and closed only.
  void Show() override;

  const Fl_Window& window() const;
  const Fl_Hold_Browser& list1() const;

 private:
  class Window;
  class List;

  AccessibilityNotifier& accessibility_;
  std::unique_ptr<Window> window_;
  List* list1_;  // a child of window_
  int left_;     // where the frame's top-left corner goes, in pixels
  int top_;
  FrameAnchor frame_anchor_;
};

}  // namespace quorvast::fltk
