// The history window as the platform makes it, and the service that makes it.
//
// Text crossing the platform's interfaces is UTF-8. Positions and sizes are in
// twips; each implementation lays a window's design out at the window's own DPI, and
// converts positions and extents on the screen at one scale for the whole screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "values/design.h"

namespace quorvast {

class HistoryEvents {
 public:
  // A double-click on an entry, or Enter on the selected one.
  virtual void OnEntryDoubleClicked() = 0;
  // The user closed the window (its close box, or Escape). The handler may destroy
  // the view at once.
  virtual void OnCloseRequest() = 0;

 protected:
  ~HistoryEvents() = default;
};

class HistoryView {
 public:
  virtual ~HistoryView() = default;  // destroys the window with its entries
  virtual void Append(std::string_view line) = 0;
  virtual int Count() const = 0;
  // The entry at `index`, or empty text outside 0..Count()-1.
  virtual std::string EntryAt(int index) const = 0;
  // The selected entry's index, or -1 when none is selected.
  virtual int SelectedIndex() const = 0;
  // Shows the window, modeless, and brings it to the front.
  virtual void Show() = 0;
};

class HistoryViews {
 public:
  // Created hidden, with its top-left corner at `top_left`.
  virtual std::unique_ptr<HistoryView> CreateHistory(TwipPoint top_left, HistoryEvents& events) = 0;

 protected:
  ~HistoryViews() = default;
};

}  // namespace quorvast
