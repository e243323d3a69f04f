// Opening a typed line through the Windows shell.
#pragma once

#include "platform/toolkit.h"

namespace quorvast::win32 {

class WindowsShell final : public Shell {
 public:
  // No working directory is passed: the launched program starts where the box runs.
  // A file part longer than a Windows path (MAX_PATH - 1 characters) names nothing the
  // shell can open and is not found (kFileNotFound) without asking the shell, whose
  // handling of such names is not safe everywhere.
  int Open(const CmdLineView& owner, const std::string& file, const std::optional<std::string>& parameters) override;
};

}  // namespace quorvast::win32
