// The Linux toolkit: FLTK 1.3 on X11, with POSIX for the rest.
#pragma once

#include <memory>

#include "fltk/accessibility/accessibility.h"
#include "fltk/completion_sources.h"
#include "fltk/dialogs.h"
#include "fltk/session_signals.h"
#include "fltk/shell.h"
#include "fltk/single_copy.h"
#include "platform/toolkit.h"
#include "posix/gettext_catalogue.h"

namespace quorvast::fltk {

class FltkCmdLine;

class FltkToolkit final : public Toolkit {
 public:
  // Opens the X display of $DISPLAY; FLTK ends the process when there is none.
  // Takes DESKTOP_STARTUP_ID out of the environment, which the programs that the
  // box starts would otherwise inherit.
  FltkToolkit();

  // The box also ends with the session: SIGTERM and SIGHUP reach its OnSessionEnd,
  // and so does the loss of the display once the event loop runs.
  std::unique_ptr<CmdLineView> CreateCmdLine(CmdLineEvents& events) override;
  std::unique_ptr<HistoryView> CreateHistory(TwipPoint top_left, HistoryEvents& events) override;
  std::unique_ptr<PopupMenuView> CreateMenuHolder(std::span<const MenuItemDesign> items) override;

  Dialogs& dialogs() override { return dialogs_; }
  Shell& shell() override { return shell_; }
  CompletionSources& completion_sources() override { return completion_sources_; }
  // In the user's language (posix/gettext_catalogue.h).
  const EditionTexts& edition_texts() const override { return texts_; }

  // The folder of /proc/self/exe; empty when it cannot be read.
  std::string ProgramDirectory() const override;
  // $XDG_CONFIG_HOME/quorvast, or quorvast in ~/.config when that is not set (or not
  // an absolute path).
  std::string UserSettingsDirectory() const override;
  // $XDG_STATE_HOME/quorvast, or quorvast in ~/.local/state, as for the settings.
  std::string UserStateDirectory() const override;
  TwipSize ScreenSize() const override;
  bool IsOnAnyMonitor(TwipRect area) const override;

  bool ClaimSingleCopy() override;
  // Tells the running copy the startup id and the time of the user's action.
  bool ActivateRunningCopy() override;

  // Ends the startup notification of the box's own start first.
  int RunEventLoop() override;
  [[noreturn]] void EndProcess() override;

  int dpi() const { return dpi_; }

 private:
  // Brings the box forward with the focus in it, once there is one; with the time
  // of the user's action that asked for it, when known (0 else).
  void ActivateBox(unsigned long user_time = 0);

  std::string startup_id_;  // how the desktop started this copy; empty when it did not say
  int dpi_;
  posix::GettextCatalogue catalogue_;
  EditionTexts texts_;
  FltkDialogs dialogs_;
  PosixShell shell_;
  PosixCompletionSources completion_sources_;
  SingleCopy single_copy_;
  FltkCmdLine* box_ = nullptr;           // the box made, which everything else acts for
  CmdLineEvents* box_events_ = nullptr;  // its handlers, which the loss of the display reaches
  std::unique_ptr<SessionEndSignals> session_end_;
  Accessibility accessibility_;
};

}  // namespace quorvast::fltk
