// The main window: the one-line box. Lives for the whole run.
#pragma once

#include <functional>
#include <memory>

#include "command/completion_list.h"
#include "command/recall.h"
#include "command/run_line.h"
#include "platform/toolkit.h"
#include "windows/colour.h"
#include "windows/history.h"
#include "windows/menu_holder.h"

namespace quorvast {

class Settings;

class CmdLine final : private CmdLineEvents, private RunTarget {
 public:
  using CloseStep = std::function<void(const CmdLine&)>;

  // Creates the window, hidden, at its design position. `close_step` runs whenever
  // the window closes, before the process ends.
  CmdLine(Toolkit& toolkit, Settings& settings, CloseStep close_step);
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

  // Every way of closing comes here: the close step, then the end of the process.
  void Close();

 private:
  void OnRun(const std::string& text) override;
  void OnMouseDown(MouseButton button) override;
  void OnMenuKey() override;
  void OnCloseRequest() override;
  void OnSessionEnd() override;
  void OnRunElevated(const std::string& text) override;
  void OnTextEdited(const std::string& text) override;
  bool OnListKey(ListKey key) override;
  void OnMatchClicked(int index) override;
  void OnBoxLeft() override;
  void OnFirstPainted() override;

  // What the run action does to the box.
  void CloseBox() override { Close(); }
  void ShowMessage(std::string_view text) override;
  void Record(std::string_view line) override;
  void ClearText() override;

  // The box is disabled while the menu is open and its command runs.
  void OpenMenu(MenuAnchor anchor);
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

  Toolkit& toolkit_;
  CloseStep close_step_;
  Colour fore_ = kWindowTextColour;
  Colour back_ = kWindowColour;
  History history_;
  MenuHolder menu_holder_;
  Recall recall_;  // lasts for the run, whatever becomes of the history window
  CompletionList completion_;
  std::unique_ptr<CmdLineView> view_;
};

}  // namespace quorvast
