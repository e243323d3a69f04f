// What the windows tell a screen reader's link of themselves: small calls made at the
// moments that matter, which do nothing while no screen reader runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Fl_Browser;
class Fl_Input;
class Fl_Window;

namespace quorvast::fltk {

// A caption as a screen reader says it: without the '&' that marks its access key
// ("&&" stands for an '&').
inline std::string SpokenCaption(std::string_view caption) {
  std::string spoken;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    spoken += caption[i];
  }
  return spoken;
}

class AccessibilityNotifier {
 public:
  virtual ~AccessibilityNotifier() = default;

  // The box's window and its entry, called `name`, made; both live until BoxGone.
  virtual void BoxMade(const Fl_Window& window, const Fl_Input& entry, std::string_view name) = 0;
  virtual void BoxGone() = 0;
  // A key pressed or released in the box (FLTK's current event, FL_KEYBOARD or
  // FL_KEYUP), before the box acts on it. True when a screen reader took the key for
  // itself: the box then leaves it alone.
  virtual bool BoxKey() = 0;
  // After the box took an event or its text was set: its text, caret, selection or
  // focus may have changed.
  virtual void BoxChanged() = 0;

  // The completion list's window and its list, called `name`, made; live until ListGone.
  virtual void ListMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) = 0;
  virtual void ListGone() = 0;
  // After the list was shown or hidden, or its entries or selection changed.
  virtual void ListChanged() = 0;

  // The History window and its list, called `name`; live until HistoryGone.
  virtual void HistoryMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) = 0;
  virtual void HistoryGone() = 0;
  // After the History window took an event or an entry: shown, focused, entries, selection.
  virtual void HistoryChanged() = 0;

  // The popup menu opened, its items called `names` in order; open until MenuClosed.
  virtual void MenuOpened(const std::vector<std::string>& names) = 0;
  // Item `index` of the open menu highlighted, -1 for none.
  virtual void MenuHighlighted(int index) = 0;
  virtual void MenuClosed() = 0;

  // A modal dialog runs until DialogGone: the modal window shown meanwhile, FLTK's own
  // or the box's. An alert is a message and its button.
  virtual void DialogRunning(bool alert) = 0;
  virtual void DialogGone() = 0;
};

// For windows made where no screen reader is ever told (tests of the windows alone).
class NoAccessibility : public AccessibilityNotifier {
 public:
  void BoxMade(const Fl_Window&, const Fl_Input&, std::string_view) override {}
  void BoxGone() override {}
  bool BoxKey() override { return false; }
  void BoxChanged() override {}
  void ListMade(const Fl_Window&, const Fl_Browser&, std::string_view) override {}
  void ListGone() override {}
  void ListChanged() override {}
  void HistoryMade(const Fl_Window&, const Fl_Browser&, std::string_view) override {}
  void HistoryGone() override {}
  void HistoryChanged() override {}
  void MenuOpened(const std::vector<std::string>&) override {}
  void MenuHighlighted(int) override {}
  void MenuClosed() override {}
  void DialogRunning(bool) override {}
  void DialogGone() override {}
};

}  // namespace quorvast::fltk
