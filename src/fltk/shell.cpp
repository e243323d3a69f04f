/*
 * Starts programs, documents and terminal lines as detached processes, and turns each errno value
 * into an outcome for the box. Open and OpenInTerminal first try the text as a desktop entry, Open
 * only when it has no parameters. What is left goes through FindTarget, whose answer decides
 * between a direct start, xdg-open and a failure.
 */
#include "fltk/shell.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "command/argument_split.h"
#include "posix/desktop_entries.h"

namespace quorvast::fltk {
namespace {

using namespace std::chrono_literals;

// How long one PATH folder may take before the lookup goes on without it.
constexpr auto kFolderLimit = 3s;

// With `what` the reason reads like "xdg-open: No such file or directory"; without it, only
// strerror's words stand.
OpenOutcome FailureOf(int error, const char* what = nullptr) {
  std::string reason = what != nullptr ? std::string(what) + ": " : std::string();
  reason += std::strerror(error);
  return {OpenResult::Failed, std::move(reason)};
}

}  // namespace

OpenOutcome OpenOutcomeOf(int start_error) {
  if (start_error == 0) return {};
  return FailureOf(start_error);
}

// The lookup waits through wait_, which is declared before lookup_ and so is built before it and
// destroyed after it. Keep that order.
PosixShell::PosixShell()
    : lookup_([this](const std::function<bool()>& done, std::chrono::milliseconds limit) { wait_.Wait(done, limit); },
              kFolderLimit) {}

posix::LaunchTarget PosixShell::FindTarget(const std::string& file) {
  return lookup_.FindTarget(file, posix::ProgramSearchPath());
}

// Nothing returned means that `file` is no application entry, and the caller goes on with it as
// ordinary text. Once the entry is read, every result is final, even a failure.
std::optional<OpenOutcome> PosixShell::OpenApplication(const std::string& file, bool in_terminal) {
  if (!posix::IsDesktopEntryName(file)) return std::nullopt;
  const auto launch = posix::DesktopLaunchOf(file, posix::DesktopSettingOfEnvironment().languages);
  if (!launch) return std::nullopt;
  if (in_terminal || launch->terminal) return OpenLineInTerminal(posix::ShellLineOf(*launch));
  const posix::LaunchTarget target = FindTarget(launch->arguments.front());
  if (target.kind == posix::LaunchTarget::Kind::Unreadable) return FailureOf(target.error);
  // A document is no use here: the first word of the entry must name a program.
  if (target.kind != posix::LaunchTarget::Kind::Program) return OpenOutcome{OpenResult::NotFound, {}};
  return OpenOutcomeOf(posix::StartDetached(target.path, launch->arguments, launch->folder));
}

OpenOutcome PosixShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  if (!parameters) {
    if (auto opened = OpenApplication(file, false)) return *opened;
  }
  const posix::LaunchTarget target = FindTarget(file);
  switch (target.kind) {
    case posix::LaunchTarget::Kind::Program: {
      // The program sees the name as it was typed, while the path that was found is what runs.
      std::vector<std::string> arguments{file};
      if (parameters) {
        for (std::string& argument : SplitArguments(*parameters)) arguments.push_back(std::move(argument));
      }
      return OpenOutcomeOf(posix::StartDetached(target.path, arguments));
    }
    case posix::LaunchTarget::Kind::Document: {
      const auto opener = lookup_.Find("xdg-open", posix::ProgramSearchPath());
      if (!opener) return FailureOf(ENOENT, "xdg-open");
      return OpenOutcomeOf(posix::StartDetached(*opener, {"xdg-open", target.path}));
    }
    case posix::LaunchTarget::Kind::Unreadable: return FailureOf(target.error);
    case posix::LaunchTarget::Kind::Missing: break;
  }
  return {OpenResult::NotFound, {}};
}

OpenOutcome PosixShell::OpenInTerminal(const std::string& line) {
  if (auto opened = OpenApplication(line, true)) return *opened;
  return OpenLineInTerminal(line);
}

OpenOutcome PosixShell::OpenLineInTerminal(const std::string& line) {
  // The "sh" after the script in the argument list becomes $0, which makes the line $1. The quotes
  // around $1 hand it to eval unsplit.
  static constexpr char kScript[] = "eval \"$1\"; exec \"${SHELL:-sh}\"";
  const char* chosen = std::getenv("TERMINAL");
  for (const char* terminal : {chosen, "x-terminal-emulator", "xterm"}) {
    if (terminal == nullptr || terminal[0] == '\0') continue;
    const std::string name = terminal;
    const posix::LaunchTarget target = FindTarget(name);
    // Only a terminal that is not found leads to the next candidate; one that is found but fails
    // to start ends the search with its error.
    if (target.kind != posix::LaunchTarget::Kind::Program) continue;
    return OpenOutcomeOf(posix::StartDetached(target.path, {name, "-e", "sh", "-c", kScript, "sh", line}));
  }
  return {OpenResult::Failed, std::string(kNoTerminalReason)};
}

}  // namespace quorvast::fltk
