// The real FLTK toolkit as the tests use it: everything real, except that ending
// the process is only noted (the test goes on), the menu's results are noted, and
// the dialogs can be scripted.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fltk/popup_menu.h"
#include "platform/fltk/toolkit.h"

namespace quorvast::testing_support {

// Dialogs that answer from a script and note what they were asked.
class ScriptedDialogs final : public Dialogs {
 public:
  void ShowMessage(std::string_view text) override;
  std::optional<Colour> ChooseColour(Colour initial) override;

  std::vector<std::string> messages;
  std::vector<Colour> chooser_openings;               // the initial colour of each
  std::deque<std::optional<Colour>> chooser_answers;  // nothing: cancel
  std::function<void()> while_message_open;           // runs inside each message box
};

// The real completion sources, noting each listing asked of them.
class NotedSources final : public CompletionSources {
 public:
  explicit NotedSources(CompletionSources& real) : real_(real) {}

  const CompletionRules& rules() const override { return real_.rules(); }
  std::optional<std::string> Variable(const std::string& name) const override { return real_.Variable(name); }
  std::string HomeFolder() const override { return real_.HomeFolder(); }
  std::string ProgramSearchPath() const override { return real_.ProgramSearchPath(); }
  std::vector<std::string> RegisteredPrograms() const override { return real_.RegisteredPrograms(); }
  void List(ListingRequest request, ListingReceiver& receiver) override {
    requests.push_back(request);
    real_.List(std::move(request), receiver);
  }
  void Forget(const ListingReceiver& receiver) override { real_.Forget(receiver); }
  void FoldersMayHaveChanged() override { real_.FoldersMayHaveChanged(); }

  std::vector<ListingRequest> requests;

 private:
  CompletionSources& real_;
};

class TestToolkit final : public Toolkit {
 public:
  TestToolkit();

  fltk::FltkToolkit& real() { return real_; }
  // From now on the scripted dialogs answer instead of the real ones.
  ScriptedDialogs& ScriptDialogs();

  std::unique_ptr<CmdLineView> CreateCmdLine(CmdLineEvents& events) override { return real_.CreateCmdLine(events); }
  std::unique_ptr<HistoryView> CreateHistory(TwipPoint top_left, HistoryEvents& events) override {
    return real_.CreateHistory(top_left, events);
  }
  std::unique_ptr<PopupMenuView> CreateMenuHolder(std::span<const MenuItemDesign> items) override;
  Dialogs& dialogs() override;
  Shell& shell() override { return real_.shell(); }
  CompletionSources& completion_sources() override { return sources_; }
  const NotedSources& noted_sources() const { return sources_; }
  const EditionTexts& edition_texts() const override { return real_.edition_texts(); }
  std::string ProgramDirectory() const override { return real_.ProgramDirectory(); }
  std::string UserSettingsDirectory() const override { return real_.UserSettingsDirectory(); }
  std::string UserStateDirectory() const override { return real_.UserStateDirectory(); }
  TwipSize ScreenSize() const override { return real_.ScreenSize(); }
  bool IsOnAnyMonitor(TwipRect area) const override { return real_.IsOnAnyMonitor(area); }
  bool ClaimSingleCopy() override { return real_.ClaimSingleCopy(); }
  bool ActivateRunningCopy() override { return real_.ActivateRunningCopy(); }
  int RunEventLoop() override { return real_.RunEventLoop(); }
  void EndProcess() override { ++end_requests; }

  // The menu made by CreateMenuHolder, once made.
  const fltk::FltkPopupMenu* menu() const { return menu_; }

  int end_requests = 0;
  std::vector<int> menu_results;  // what each Track returned

 private:
  fltk::FltkToolkit real_;
  NotedSources sources_{real_.completion_sources()};
  std::optional<ScriptedDialogs> scripted_;
  const fltk::FltkPopupMenu* menu_ = nullptr;
};

}  // namespace quorvast::testing_support
