// What the windows tell a screen reader's link of themselves: small calls made at the
// moments that matter, which do nothing while no screen reader runs.
#pragma once

#include <string_view>

class Fl_Browser;
class Fl_Input;
class Fl_Window;

namespace quorvast::fltk {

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
};

// For windows made where no screen reader is ever told (tests of the windows alone).
class NoAccessibility final : public AccessibilityNotifier {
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
};

}  // namespace quorvast::fltk
