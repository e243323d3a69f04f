// Opening a typed line through the Windows shell.
#pragma once

#include <windows.h>

#include "platform/shell.h"

namespace quorvast::win32 {

// What the shell's answer to ShellExecute means: above 32 it started; 2, the file was
// not found; every other code is a failure of another kind.
OpenResult OpenResultOf(INT_PTR shell_answer);

class WindowsShell final : public Shell {
 public:
  // The window the shell's own messages belong to; none until the box exists.
  void set_owner(HWND owner) { owner_ = owner; }

  // No working directory is passed: the launched program starts where the box runs.
  // A file part longer than a Windows path (MAX_PATH - 1 characters) names nothing the
  // shell can open and is not found without asking the shell, whose handling of such
  // names is not safe everywhere.
  OpenResult Open(const std::string& file, const std::optional<std::string>& parameters) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace quorvast::win32
