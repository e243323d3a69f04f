#include "platform/win32/shell.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "platform/win32/cmdline_window.h"
#include "platform/win32/text.h"

namespace quorvast::win32 {

int WindowsShell::Open(const CmdLineView& owner, const std::string& file,
                       const std::optional<std::string>& parameters) {
  const std::wstring wide_file = Widen(file);
  if (wide_file.size() >= MAX_PATH) return kFileNotFound;
  const std::wstring wide_parameters = parameters ? Widen(*parameters) : std::wstring();
  const HINSTANCE result = ShellExecuteW(static_cast<const CmdLineWindow&>(owner).hwnd(), nullptr, wide_file.c_str(),
                                         parameters ? wide_parameters.c_str() : nullptr, nullptr, SW_SHOWNORMAL);
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace quorvast::win32
