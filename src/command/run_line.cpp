#include "command/run_line.h"

#include "command/line_command.h"
#include "platform/shell.h"

namespace quorvast {

void RunLine(std::string_view text, RunTarget& box, Shell& shell, std::string_view not_found_message) {
  const LineCommand command = ParseLine(text);
  switch (command.kind) {
    case LineKind::Blank:
    case LineKind::SetupWord:  // there is no setup window to show
      return;
    case LineKind::ExitWord: box.CloseBox(); return;
    case LineKind::Launch: break;
  }
  if (shell.Open(command.file, command.parameters) == OpenResult::NotFound) box.ShowMessage(not_found_message);
  box.Record(text);  // as typed, untrimmed
  box.ClearText();
}

}  // namespace quorvast
