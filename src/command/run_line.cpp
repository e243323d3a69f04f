/*
 * Carries out a typed line. ParseLine sorts it, and only a Launch reaches the shell, through the
 * call that each entry point hands to Run as a lambda. The shell's answer becomes a RunOutcome,
 * from which RunMessage makes the text to show and RecordsLine tells whether the line is to be
 * recorded.
 */
#include "command/run_line.h"

#include "command/line_command.h"
#include "platform/shell.h"

namespace quorvast {
namespace {

RunOutcome OutcomeOf(const OpenOutcome& opened) {
  switch (opened.result) {
    case OpenResult::Started:
    case OpenResult::Declined: return {RunResult::Started, ""};
    case OpenResult::NotFound: return {RunResult::NotFound, ""};
    case OpenResult::Failed: return {RunResult::Failed, opened.reason};
  }
  // Reached only with a value that is none of the enumerators, which then counts as Failed.
  return {RunResult::Failed, opened.reason};
}

// The run action, with `open` asking the shell to open the line's file.
template <typename Open>
RunOutcome Run(std::string_view text, Open open) {
  const LineCommand command = ParseLine(text);
  switch (command.kind) {
    case LineKind::Blank:
    case LineKind::SetupWord:  // there is no setup window to show
      return {RunResult::Nothing, ""};
    case LineKind::ExitWord: return {RunResult::Exit, ""};
    case LineKind::Launch: break;
  }
  return OutcomeOf(open(command));
}

}  // namespace

RunOutcome RunLine(std::string_view text, Shell& shell) {
  return Run(text, [&shell](const LineCommand& command) { return shell.Open(command.file, command.parameters); });
}

RunOutcome RunLineElevated(std::string_view text, Shell& shell) {
  return Run(text,
             [&shell](const LineCommand& command) { return shell.OpenElevated(command.file, command.parameters); });
}

RunOutcome RunLineInTerminal(std::string_view text, Shell& shell) {
  return Run(text, [&shell](const LineCommand& command) {
    // ParseLine took out just the first space, so putting one back restores the trimmed line: "a
    // b" is split into "a" and " b", and joined to "a  b" again.
    return shell.OpenInTerminal(command.parameters ? command.file + ' ' + *command.parameters : command.file);
  });
}

std::string RunMessage(const RunOutcome& outcome, const RunMessages& messages) {
  switch (outcome.result) {
    case RunResult::NotFound: return std::string(messages.not_found);
    // The two are joined with nothing between them, so any space or line break has to stand at the
    // end of could_not_run.
    case RunResult::Failed: return std::string(messages.could_not_run) + outcome.reason;
    case RunResult::Nothing:
    case RunResult::Exit:
    case RunResult::Started: break;
  }
  return "";
}

bool RecordsLine(RunResult result) {
  return result == RunResult::Started || result == RunResult::NotFound || result == RunResult::Failed;
}

}  // namespace quorvast
