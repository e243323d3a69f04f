/*
 * Reaches the history window through one accessor that creates it on demand; closing resets the
 * pointer, so a later line starts an empty window.
 */
#include "windows/history.h"

#include "windows/cmdline.h"

namespace quorvast {

History::History(HistoryViews& views, CmdLine& cmdline) : views_(views), cmdline_(cmdline) {}

void History::AddToHistory(std::string_view line) { Window().Append(line); }

void History::Show() { Window().Show(); }

void History::OnEntryDoubleClicked() {
  const int index = view_->SelectedIndex();
  // Negative when no entry is selected.
  if (index < 0) return;
  cmdline_.view().SetText(view_->EntryAt(index));
}

void History::OnCloseRequest() { view_.reset(); }

HistoryView& History::Window() {
  if (!view_) view_ = views_.CreateHistory(cmdline_.view().Position(), *this);
  return *view_;
}

}  // namespace quorvast
