#include "command/run_line.h"

#include "command/line_command.h"
#include "platform/toolkit.h"
#include "windows/cmdline.h"
#include "windows/history.h"

namespace quorvast {

void RunLine(CmdLine& cmdline, Shell& shell, Dialogs& dialogs, History& history, std::string_view not_found_message) {
  CmdLineView& box = cmdline.view();
  const LineCommand command = ParseLine(box.Text());
  switch (command.kind) {
    case LineKind::Blank:
    case LineKind::SetupWord:  // there is no setup window to show
      return;
    case LineKind::ExitWord: cmdline.Close(); return;
    case LineKind::Launch: break;
  }
  if (shell.Open(box, command.file, command.parameters) == Shell::kFileNotFound) {
    dialogs.ShowMessage(&box, not_found_message);
  }
  history.AddToHistory(box.Text());  // read again: as typed, untrimmed
  box.SetText("");
}

}  // namespace quorvast
