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

// Runs `text`, what the box holds: a blank line or SETUP does nothing at all; EXIT
// closes the box; anything else goes to the shell, a target it cannot find is
// reported with `not_found_message`, and the text as typed is recorded and the box
// cleared.
void RunLine(std::string_view text, RunTarget& box, Shell& shell, std::string_view not_found_message);

// Runs `text` as RunLine does, but has the shell open it elevated (Ctrl+Shift+Enter).
// A user who declines the elevation sees nothing: the line is recorded and the box
// cleared as after any other start.
void RunLineElevated(std::string_view text, RunTarget& box, Shell& shell, std::string_view not_found_message);

// Runs `text` as RunLine does, but in a terminal that stays open (Ctrl+Enter): the
// trimmed line goes to the terminal whole.
void RunLineInTerminal(std::string_view text, RunTarget& box, Shell& shell, std::string_view not_found_message);

}  // namespace quorvast
