// The main window: the one-line box. Lives for the whole run.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "command/completion_list.h"
#include "command/expansion.h"
#include "command/history_file.h"
#include "command/recall.h"
#include "command/run_line.h"
#include "platform/cmdline_view.h"
#include "platform/completion_sources.h"
#include "platform/dialogs.h"
#include "platform/event_loop.h"
#include "platform/folders.h"
#include "platform/history_view.h"
#include "platform/popup_menu_view.h"
#include "platform/shell.h"
#include "values/colour.h"
#include "values/edition_texts.h"
#include "windows/history.h"
#include "windows/menu_holder.h"

namespace quorvast {

class Settings;

// The platform's services that the box and the windows it owns use.
struct BoxServices {
  CmdLineViews& boxes;
  HistoryViews& histories;
  PopupMenuViews& menus;
  Dialogs& dialogs;  // the messages of a run, the About box, the colour chooser
  Shell& shell;
  CompletionSources& completion_sources;
  const EditionTexts& texts;
  const Folders& folders;  // where the kept lines go when the settings are the user's
  ProcessEnd& process_end;
};

class CmdLine final : private CmdLineEvents {
 public:
  using CloseStep = std::function<void(const CmdLine&)>;

  // Creates the window, hidden, at its design position, with the lines kept beside
  // the settings file (unless its key "history" turns the keeping off). `close_step`
  // runs whenever the window closes, before the process ends.
  CmdLine(const BoxServices& services, Settings& settings, CloseStep close_step);
  CmdLine(const CmdLine&) = delete;
  CmdLine& operator=(const CmdLine&) = delete;

  CmdLineView& view() { return *view_; }
  const CmdLineView& view() const { return *view_; }
  History& history() { return history_; }
  MenuHolder& menu_holder() { return menu_holder_; }

  Colour fore_colour() const { return fore_; }
  Colour back_colour() const { return back_; }
  void SetForeColour(Colour colour);
  void SetBackColour(Colour colour);

  // Asks for the close as a request to close the window does: once the handler
  // running now has returned, the close step, then the end of the process. A line
  // run meanwhile does not run. EXIT and the menu's Exit both close this way.
  void RequestClose();

 private:
  // Every way of closing ends here: the close step, then the end of the process.
  void Close();

  void OnRun(const std::string& text) override;
  void OnMouseDown(MouseButton button) override;
  void OnMenuKey() override;
  void OnCloseRequest() override;
  void OnSessionEnd() override;
  void OnRunElevated(const std::string& text) override;
  void OnRunInTerminal(const std::string& text) override;
  void OnTextEdited(const std::string& text) override;
  bool OnListKey(ListKey key) override;
  void OnMatchClicked(int index) override;
  void OnBoxLeft() override;
  void OnFirstPainted() override;

  // Runs the line that Enter runs (see LineToRun) by `run`, one of the run actions,
  // and acts on what became of it.
  using RunAction = RunOutcome (*)(std::string_view, Shell&);
  void RunBy(RunAction run, const std::string& text);
  // After a run of `line`: EXIT asks the box to close, once the key's handler has
  // returned; a line that went to the shell is reported (when it did not start),
  // then recorded as typed, and the box cleared.
  void ActOn(const RunOutcome& outcome, std::string_view line);
  void Record(std::string_view line);

  // The box is disabled while the menu is open and its command runs.
  void OpenMenu(MenuAnchor anchor);
  // Applies `change` to the kept lines, in the file too while it is kept.
  void ChangeKeptLines(const std::function<void(Recall&)>& change);
  // Shift+Delete: the selected match, when it is a kept line, is forgotten and leaves
  // the list. False when there is no such match.
  bool ForgetSelectedLine();
  // Where the kept lines' file lies, decided at its first use and kept for the run
  // (deciding tries the folder with a file of its own, which Windows' protection of
  // folders would report at every line): beside the settings file, or in the user's
  // own folder for such things when the settings are in the user's, or when others
  // may change what the settings' folder holds (the settings stay where they are).
  HistoryPlace KeptLinesPlace() const;
  HistoryPlace DecideKeptLinesPlace() const;

  // Up or Down with the list closed: the line recalled, if any, with the caret at its end.
  void RecallLine(ListKey key);
  // Puts the match's line into the box and shows the matches for it.
  void Take(const Match& match);
  void ShowList();
  void CloseList();
  // The line that Enter runs: the selected match, put into the box, or the text; the
  // list closes.
  std::string LineToRun(const std::string& text);
  // The edition's words for a line that did not start.
  RunMessages run_messages() const;

  BoxServices services_;
  const Settings& settings_;
  CloseStep close_step_;
  Colour fore_ = kWindowTextColour;
  Colour back_ = kWindowColour;
  History history_;
  MenuHolder menu_holder_;
  Recall recall_;  // the kept lines, whatever becomes of the history window
  mutable std::optional<HistoryPlace> kept_lines_place_;
  HistoryFile kept_lines_file_;
  bool keeps_lines_ = true;
  // The close has been asked for: a line typed after it, before the close comes
  // round, does not run.
  bool closing_ = false;
  CompletionList completion_;
  std::unique_ptr<CmdLineView> view_;
};

}  // namespace quorvast
