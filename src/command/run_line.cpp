#include "command/run_line.h"

#include "command/line_command.h"
#include "platform/shell.h"

namespace quorvast {
namespace {

// The run action, with `open` asking the shell to open the line's file.
template <typename Open>
void Run(std::string_view text, RunTarget& box, std::string_view not_found_message, Open open) {
  const LineCommand command = ParseLine(text);
  switch (command.kind) {
    case LineKind::Blank:
    case LineKind::SetupWord:  // there is no setup window to show
      return;
    case LineKind::ExitWord: box.CloseBox(); return;
    case LineKind::Launch: break;
  }
  if (open(command) == OpenResult::NotFound) box.ShowMessage(not_found_message);
  box.Record(text);  // as typed, untrimmed
  box.ClearText();
}

}  // namespace

void RunLine(std::string_view text, RunTarget& box, Shell& shell, std::string_view not_found_message) {
  Run(text, box, not_found_message,
      [&shell](const LineCommand& command) { return shell.Open(command.file, command.parameters); });
}

void RunLineElevated(std::string_view text, RunTarget& box, Shell& shell, std::string_view not_found_message) {
  Run(text, box, not_found_message,
      [&shell](const LineCommand& command) { return shell.OpenElevated(command.file, command.parameters); });
}

void RunLineInTerminal(std::string_view text, RunTarget& box, Shell& shell, std::string_view not_found_message) {
  Run(text, box, not_found_message, [&shell](const LineCommand& command) {
    return shell.OpenInTerminal(command.parameters ? command.file + ' ' + *command.parameters : command.file);
  });
}

}  // namespace quorvast
