// The run action: what Enter in the box does with the typed line. It asks the
// shell and says what happened; the box acts on that.
#pragma once

#include <string>
#include <string_view>

namespace quorvast {

class Shell;

// What became of a line.
enum class RunResult {
  Nothing,   // a blank line or SETUP: the box keeps what it holds
  Exit,      // EXIT: the box closes, and the process ends after its close step
  Started,   // the shell started it, or the user declined to let it run elevated
  NotFound,  // the shell found nothing to open
  Failed,    // the shell could not run it, for `reason`
};

struct RunOutcome {
  RunResult result = RunResult::Nothing;
  // For Failed: the shell's reason; empty for every other result.
  std::string reason;

  bool operator==(const RunOutcome&) const = default;
};

// The words in which the box reports a line that did not start.
struct RunMessages {
  // Shown as it stands when the shell finds nothing to open.
  std::string_view not_found;
  // Followed by the system's reason when the line could not be run for another one.
  std::string_view could_not_run;
};

// Runs `text`, what the box holds: a blank line or SETUP does nothing at all; EXIT
// asks for the box to close; anything else goes to the shell. The line's parameters
// are what follows its file, as LineCommand has them.
RunOutcome RunLine(std::string_view text, Shell& shell);

// Runs `text` as RunLine does, but has the shell open it elevated (Ctrl+Shift+Enter).
// A user who declines the elevation is Started: nothing is said.
RunOutcome RunLineElevated(std::string_view text, Shell& shell);

// Runs `text` as RunLine does, but in a terminal that stays open (Ctrl+Enter): the
// trimmed line goes to the terminal whole. No terminal to run it in is Failed, with
// the shell's reason.
RunOutcome RunLineInTerminal(std::string_view text, Shell& shell);

// What the box tells the user, in a modal message, before it records the line:
// `messages.not_found` for NotFound, `messages.could_not_run` and the reason for
// Failed; empty for every other result.
std::string RunMessage(const RunOutcome& outcome, const RunMessages& messages);

// True when the box records the line as typed and clears itself: after every
// outcome that went to the shell.
bool RecordsLine(RunResult result);

}  // namespace quorvast
