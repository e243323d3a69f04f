#include "platform/fltk/posix_shell.h"

#include <cerrno>

#include "command/argument_split.h"
#include "platform/fltk/launch.h"

namespace quorvast::fltk {

int ShellResultOf(int start_error) {
  switch (start_error) {
    case 0: return kStarted;
    case EACCES:
    case EPERM: return kAccessDenied;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return kPathNotFound;
    case ENOEXEC: return kBadFormat;
    case ENOMEM:
    case EAGAIN:
    case EMFILE:
    case ENFILE: return kOutOfResources;
    default: return kFailed;
  }
}

int PosixShell::Open(const CmdLineView&, const std::string& file, const std::optional<std::string>& parameters) {
  const LaunchTarget target = FindLaunchTarget(file);
  switch (target.kind) {
    case LaunchTarget::Kind::Program: {
      std::vector<std::string> arguments{file};
      if (parameters) {
        for (std::string& argument : SplitArguments(*parameters)) arguments.push_back(std::move(argument));
      }
      return ShellResultOf(StartDetached(target.path, arguments));
    }
    case LaunchTarget::Kind::Document: {
      const auto opener = FindOnPath("xdg-open", ProgramSearchPath());
      if (!opener) return kNoOpener;
      return ShellResultOf(StartDetached(*opener, {"xdg-open", target.path}));
    }
    case LaunchTarget::Kind::NoAccess: return kAccessDenied;
    case LaunchTarget::Kind::Missing: break;
  }
  return kFileNotFound;
}

}  // namespace quorvast::fltk
