// The shell of the Linux box: programs started directly, documents and addresses
// handed to the desktop's opener.
#pragma once

#include <string_view>

#include "fltk/event_wait.h"
#include "platform/shell.h"
#include "posix/launch.h"
#include "posix/path_lookup.h"
#include "text/catalogue.h"

namespace quorvast::fltk {

// What StartDetached's errno value means to the box: 0 is a start, anything else a
// failure, with strerror's words for it (not a missing name: the name was found
// before the start was tried).
OpenOutcome OpenOutcomeOf(int start_error);

// The reason OpenInTerminal gives when it finds no terminal to start.
inline constexpr std::string_view kNoTerminalReason =
    Translatable("no terminal found: set TERMINAL, or install x-terminal-emulator or xterm");

class PosixShell final : public Shell {
 public:
  // Names without a slash are looked up on PATH, and paths looked at, off the
  // window's thread, while the window goes on painting and answering; see EventWait.
  PosixShell();

  // A desktop entry's file ("*.desktop", without parameters) that is an application
  // runs as the desktop runs it: its Exec line (see DesktopLaunchOf), in its Path,
  // in a terminal (as OpenInTerminal) when it says Terminal=true. A program (see
  // FindLaunchTarget) starts with the file part as its name and the parameters split
  // into its arguments by SplitArguments: no shell, no expansion. A document is
  // handed to xdg-open, alone: the parameters are not passed on. A name that names
  // nothing is not found; one that cannot be looked at, xdg-open missing and a start
  // that fails are failures, with strerror's words for the reason.
  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override;
  // The box asks for no rights of its own: as Open (pkexec in the line asks for them
  // where they are wanted).
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override {
    return Open(file, parameters);
  }
  // The first terminal found of $TERMINAL (a name on PATH or a path), then
  // x-terminal-emulator, then xterm, started with "-e sh -c SCRIPT sh LINE": the
  // script evaluates its one argument, the line, and then becomes the user's $SHELL
  // (sh when it is not set), so the window stays open. The line reaches sh as one
  // argument, never as part of a shell text. Failed when none is found (the reason
  // names what was looked for) or it does not start (strerror's words).
  // A line that is a desktop entry's file runs its application in the terminal.
  OpenOutcome OpenInTerminal(const std::string& line) override;

 private:
  // The application of the desktop entry `file`, started; nothing when `file` is no
  // such entry.
  std::optional<OpenOutcome> OpenApplication(const std::string& file, bool in_terminal);
  OpenOutcome OpenLineInTerminal(const std::string& line);
  // What `file` names, looked at (a bare name looked up on PATH) with lookup_.
  posix::LaunchTarget FindTarget(const std::string& file);

  EventWait wait_;
  posix::PathLookup lookup_;  // waits with wait_
};

}  // namespace quorvast::fltk
