#include "windows/history.h"

#include "windows/cmdline.h"

namespace quorvast {

History::History(Toolkit& toolkit, CmdLine& cmdline) : toolkit_(toolkit), cmdline_(cmdline) {}

void History::AddToHistory(std::string_view line) { Window().Append(line); }

void History::Show() { Window().Show(); }

void History::OnEntryDoubleClicked() {
  const int index = view_->SelectedIndex();
  if (index < 0) return;
  cmdline_.view().SetText(view_->EntryAt(index));
}

void History::OnCloseRequest() { view_.reset(); }

HistoryView& History::Window() {
  if (!view_) view_ = toolkit_.CreateHistory(cmdline_.view().Position(), *this);
  return *view_;
}

}  // namespace quorvast
