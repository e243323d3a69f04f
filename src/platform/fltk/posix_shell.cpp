#include "platform/fltk/posix_shell.h"

#include <cerrno>
#include <cstring>

#include "command/argument_split.h"
#include "platform/fltk/launch.h"

namespace quorvast::fltk {
namespace {

using namespace std::chrono_literals;

// How long one PATH folder may take before the lookup goes on without it.
constexpr auto kFolderLimit = 3s;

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

PosixShell::PosixShell()
    : lookup_([this](const std::function<bool()>& done, std::chrono::milliseconds limit) { wait_.Wait(done, limit); },
              kFolderLimit) {}

OpenOutcome PosixShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  const LaunchTarget target =
      FindLaunchTarget(file, [this](std::string_view name) { return lookup_.Find(name, ProgramSearchPath()); });
  switch (target.kind) {
    case LaunchTarget::Kind::Program: {
      std::vector<std::string> arguments{file};
      if (parameters) {
        for (std::string& argument : SplitArguments(*parameters)) arguments.push_back(std::move(argument));
      }
      return OpenOutcomeOf(StartDetached(target.path, arguments));
    }
    case LaunchTarget::Kind::Document: {
      const auto opener = lookup_.Find("xdg-open", ProgramSearchPath());
      if (!opener) return FailureOf(ENOENT, "xdg-open");
      return OpenOutcomeOf(StartDetached(*opener, {"xdg-open", target.path}));
    }
    case LaunchTarget::Kind::Unreadable: return FailureOf(target.error);
    case LaunchTarget::Kind::Missing: break;
  }
  return {OpenResult::NotFound, {}};
}

}  // namespace quorvast::fltk
