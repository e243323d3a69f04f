// The run action: what Enter in the box does with the typed line.
#pragma once

#include <string_view>

namespace quorvast {

class Shell;

// What the run action acts on: the box the line was typed into.
class RunTarget {
 public:
  // Closes the box, which ends the process after its close step.
  virtual void CloseBox() = 0;
  // Tells the user, in a modal message box, and returns when it is dismissed.
  virtual void ShowMessage(std::string_view text) = 0;
  // Adds the line to the history.
  virtual void Record(std::string_view line) = 0;
  virtual void ClearText() = 0;

 protected:
  ~RunTarget() = default;
};

// The words in which the run action reports a line that did not start.
struct RunMessages {
  // Shown as it stands when the shell finds nothing to open.
  std::string_view not_found;
  // Followed by the system's reason when the line could not be run for another one.
  std::string_view could_not_run;
};

// Runs `text`, what the box holds: a blank line or SETUP does nothing at all; EXIT
// closes the box; anything else goes to the shell. A target it cannot find is
// reported with `messages.not_found`, any other failure with `messages.could_not_run`
// and the shell's reason; then the text as typed is recorded and the box cleared.
void RunLine(std::string_view text, RunTarget& box, Shell& shell, const RunMessages& messages);

// Runs `text` as RunLine does, but has the shell open it elevated (Ctrl+Shift+Enter).
// A user who declines the elevation sees nothing: the line is recorded and the box
// cleared as after any other start.
void RunLineElevated(std::string_view text, RunTarget& box, Shell& shell, const RunMessages& messages);

// Runs `text` as RunLine does, but in a terminal that stays open (Ctrl+Enter): the
// trimmed line goes to the terminal whole. No terminal to run it in is a failure
// with the shell's reason.
void RunLineInTerminal(std::string_view text, RunTarget& box, Shell& shell, const RunMessages& messages);

}  // namespace quorvast
