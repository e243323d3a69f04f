/*
 * Turns a file part or a line into a detached process. Open lets FindLaunchTarget decide between
 * starting the file itself and handing it to xdg-open; OpenInTerminal uses the same lookup to
 * choose a terminal. A start's errno value is reduced to Started or Failed, while NotFound comes
 * only from a Missing target.
 */
#include "platform/fltk/posix_shell.h"

#include <cstdlib>

#include "command/argument_split.h"
#include "platform/fltk/launch.h"

namespace quorvast::fltk {

OpenResult OpenResultOf(int start_error) { return start_error == 0 ? OpenResult::Started : OpenResult::Failed; }

OpenResult PosixShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  const LaunchTarget target = FindLaunchTarget(file);
  switch (target.kind) {
    case LaunchTarget::Kind::Program: {
      // The program sees the name as typed; target.path is the file that is started.
      std::vector<std::string> arguments{file};
      if (parameters) {
        for (std::string& argument : SplitArguments(*parameters)) arguments.push_back(std::move(argument));
      }
      return OpenResultOf(StartDetached(target.path, arguments));
    }
    case LaunchTarget::Kind::Document: {
      const auto opener = FindOnPath("xdg-open", ProgramSearchPath());
      if (!opener) return OpenResult::Failed;
      return OpenResultOf(StartDetached(*opener, {"xdg-open", target.path}));
    }
    case LaunchTarget::Kind::NoAccess: return OpenResult::Failed;
    case LaunchTarget::Kind::Missing: break;
  }
  return OpenResult::NotFound;
}

OpenResult PosixShell::OpenInTerminal(const std::string& line) {
  static constexpr char kScript[] = "eval \"$1\"; exec \"${SHELL:-sh}\"";
  const char* chosen = std::getenv("TERMINAL");
  for (const char* terminal : {chosen, "x-terminal-emulator", "xterm"}) {
    if (terminal == nullptr || terminal[0] == '\0') continue;
    const std::string name = terminal;
    const LaunchTarget target = FindLaunchTarget(name);
    if (target.kind != LaunchTarget::Kind::Program) continue;
    // The first terminal that resolves to a program is final: if its start fails, the next is not
    // tried. The second "sh" becomes $0, which puts the line in $1.
    return OpenResultOf(StartDetached(target.path, {name, "-e", "sh", "-c", kScript, "sh", line}));
  }
  return OpenResult::Failed;
}

}  // namespace quorvast::fltk
