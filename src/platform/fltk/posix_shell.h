// The shell of the Linux box: programs started directly, documents and addresses
// handed to the desktop's opener.
#pragma once

#include "platform/shell.h"

namespace quorvast::fltk {

// What StartDetached's errno value means to the box: 0 is a start, anything else a
// failure (not a missing name: the name was found before the start was tried).
OpenResult OpenResultOf(int start_error);

class PosixShell final : public Shell {
 public:
  // A program (see FindLaunchTarget) starts with the file part as its name and the
  // parameters split into its arguments by SplitArguments: no shell, no expansion. A
  // document is handed to xdg-open, alone: the parameters are not passed on. A name
  // that names nothing is not found; one that cannot be looked at, xdg-open missing
  // and a start that fails are failures.
  OpenResult Open(const std::string& file, const std::optional<std::string>& parameters) override;
  // The box asks for no rights of its own: as Open (pkexec in the line asks for them
  // where they are wanted).
  OpenResult OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override {
    return Open(file, parameters);
  }
  // The first terminal found of $TERMINAL (a name on PATH or a path), then
  // x-terminal-emulator, then xterm, started with "-e sh -c SCRIPT sh LINE": the
  // script evaluates its one argument, the line, and then becomes the user's $SHELL
  // (sh when it is not set), so the window stays open. The line reaches sh as one
  // argument, never as part of a shell text. Failed when none is found or it does
  // not start.
  OpenResult OpenInTerminal(const std::string& line) override;
};

}  // namespace quorvast::fltk
