// The run action: what Enter in the box does with the typed line.
#pragma once

#include <string_view>

namespace quorvast {

class CmdLine;
class History;
class Shell;
class Dialogs;

// Runs the text of the box: a blank line or SETUP does nothing at all; EXIT closes
// the main window; anything else goes to the shell, a target it cannot find is
// reported with `not_found_message`, and the line as typed is added to the history
// and the box cleared.
void RunLine(CmdLine& cmdline, Shell& shell, Dialogs& dialogs, History& history, std::string_view not_found_message);

}  // namespace quorvast
