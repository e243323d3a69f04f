#include "platform/win32/shell.h"

// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "platform/win32/text.h"

namespace quorvast::win32 {

OpenResult OpenResultOf(INT_PTR shell_answer) {
  if (shell_answer > 32) return OpenResult::Started;
  return shell_answer == ERROR_FILE_NOT_FOUND ? OpenResult::NotFound : OpenResult::Failed;
}

OpenResult WindowsShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  const std::wstring wide_file = Widen(file);
  if (wide_file.size() >= MAX_PATH) return OpenResult::NotFound;
  const std::wstring wide_parameters = parameters ? Widen(*parameters) : std::wstring();
  const HINSTANCE answer = ShellExecuteW(owner_, nullptr, wide_file.c_str(),
                                         parameters ? wide_parameters.c_str() : nullptr, nullptr, SW_SHOWNORMAL);
  return OpenResultOf(reinterpret_cast<INT_PTR>(answer));
}

}  // namespace quorvast::win32
