#include "command/run_line.h"

#include <string>

#include "command/line_command.h"
#include "platform/shell.h"

namespace quorvast {
namespace {

// Tells the user why the line did not start; a start or a declined elevation is
// no news.
void Report(const OpenOutcome& outcome, RunTarget& box, const RunMessages& messages) {
  switch (outcome.result) {
    case OpenResult::Started:
    case OpenResult::Declined: return;
    case OpenResult::NotFound: box.ShowMessage(messages.not_found); return;
    case OpenResult::Failed: box.ShowMessage(std::string(messages.could_not_run) + outcome.reason); return;
  }
}

// The run action, with `open` asking the shell to open the line's file.
template <typename Open>
void Run(std::string_view text, RunTarget& box, const RunMessages& messages, Open open) {
  const LineCommand command = ParseLine(text);
  switch (command.kind) {
    case LineKind::Blank:
    case LineKind::SetupWord:  // there is no setup window to show
      return;
    case LineKind::ExitWord: box.CloseBox(); return;
    case LineKind::Launch: break;
  }
  Report(open(command), box, messages);
  box.Record(text);  // as typed, untrimmed
  box.ClearText();
}

}  // namespace

void RunLine(std::string_view text, RunTarget& box, Shell& shell, const RunMessages& messages) {
  Run(text, box, messages,
      [&shell](const LineCommand& command) { return shell.Open(command.file, command.parameters); });
}

void RunLineElevated(std::string_view text, RunTarget& box, Shell& shell, const RunMessages& messages) {
  Run(text, box, messages,
      [&shell](const LineCommand& command) { return shell.OpenElevated(command.file, command.parameters); });
}

void RunLineInTerminal(std::string_view text, RunTarget& box, Shell& shell, const RunMessages& messages) {
  Run(text, box, messages, [&shell](const LineCommand& command) {
    return shell.OpenInTerminal(command.parameters ? command.file + ' ' + *command.parameters : command.file);
  });
}

}  // namespace quorvast
