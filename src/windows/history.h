// The history window: every line handed to the shell in this run.
#pragma once

#include <memory>
#include <string_view>

#include "platform/history_view.h"

namespace quorvast {

class CmdLine;

class History final : private HistoryEvents {
 public:
  History(HistoryViews& views, CmdLine& cmdline);
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // Appends the line as the last entry, creating the window hidden first if needed.
  void AddToHistory(std::string_view line);
  // Shows the window, modeless, creating it first if needed.
  void Show();

  // The window, or null while it does not exist.
  HistoryView* view() { return view_.get(); }

 private:
  // A double-click on an entry, or Enter on it, puts it into the box without running it.
  void OnEntryDoubleClicked() override;  // RecallEntry
  // Closing destroys the window with its entries; the next use makes a new one.
  void OnCloseRequest() override;

  // The window, created at the main window's top-left of this moment if missing.
  HistoryView& Window();

  HistoryViews& views_;
  CmdLine& cmdline_;
  std::unique_ptr<HistoryView> view_;
};

}  // namespace quorvast
