// The shell of the Linux box: programs started directly, documents and addresses
// handed to the desktop's opener.
#pragma once

#include "platform/toolkit.h"

namespace quorvast::fltk {

// Results in the shell's convention: above 32 on success, else an error code.
inline constexpr int kStarted = 42;
inline constexpr int kFailed = 0;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kOutOfResources = 8;
inline constexpr int kBadFormat = 11;
inline constexpr int kNoOpener = 31;

// The shell result of StartDetached's errno value.
int ShellResultOf(int start_error);

class PosixShell final : public Shell {
 public:
  // A program (see FindLaunchTarget) starts with the file part as its name and the
  // parameters split into its arguments by SplitArguments: no shell, no expansion. A
  // document is handed to xdg-open, alone: the parameters are not passed on. A name
  // that names nothing gives kFileNotFound; one that cannot be looked at
  // kAccessDenied; xdg-open missing kNoOpener; a failing start ShellResultOf it.
  int Open(const CmdLineView& owner, const std::string& file, const std::optional<std::string>& parameters) override;
};

}  // namespace quorvast::fltk
