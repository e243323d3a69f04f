// The real FLTK toolkit as the tests use it: the box takes its services, except that
// ending the process is only noted (the test goes on), the menu's results and the
// listings asked for are noted, and the dialogs can be scripted.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fltk/popup_menu.h"
#include "fltk/toolkit.h"
#include "shared/switched_dialogs.h"
#include "windows/cmdline.h"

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
  ApplicationSource* Applications() override { return real_.Applications(); }

  std::vector<ListingRequest> requests;

 private:
  CompletionSources& real_;
};

class TestToolkit final : private PopupMenuViews, private ProcessEnd {
 public:
  TestToolkit();

  fltk::FltkToolkit& real() { return real_; }
  // From now on the scripted dialogs answer instead of the real ones.
  ScriptedDialogs& ScriptDialogs();

  // What the box takes: the real toolkit's services but for those above.
  BoxServices services();
  const NotedSources& noted_sources() const { return sources_; }

  // The menu made by CreateMenuHolder, once made.
  const fltk::FltkPopupMenu* menu() const { return menu_; }

  int end_requests = 0;
  std::function<void()> while_ending;  // runs inside each request to end the process
  std::vector<int> menu_results;       // what each Track returned

 private:
  std::unique_ptr<PopupMenuView> CreateMenuHolder(std::span<const MenuItemDesign> items) override;
  void EndProcess() override;

  fltk::FltkToolkit real_;
  NotedSources sources_{real_.completion_sources()};
  std::optional<ScriptedDialogs> scripted_;
  SwitchedDialogs dialogs_{real_.dialogs()};
  const fltk::FltkPopupMenu* menu_ = nullptr;
};

}  // namespace quorvast::testing_support
