// Opening a typed line through the Windows shell.
#pragma once

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <functional>

#include "platform/shell.h"
#include "platform/win32/system_library.h"

namespace quorvast::win32 {

// What the shell's answer to ShellExecute means: above 32 it started; 2, the file was
// not found; every other code is a failure of another kind.
OpenResult OpenResultOf(INT_PTR shell_answer);

// What the answer of ShellExecuteEx means: TRUE, it started; else, by its last error,
// the file was not found (2), the user declined the consent prompt (ERROR_CANCELLED),
// or a failure of another kind.
OpenResult OpenResultOfExecute(BOOL started, DWORD error);

class WindowsShell final : public Shell {
 public:
  // How a request with a verb reaches the system, with its answer and last error as
  // ShellExecuteExW gives them.
  using Execute = std::function<BOOL(SHELLEXECUTEINFOW&)>;

  // shell32 is loaded, and COM started on this thread (apartment-threaded, as the
  // shell wants it), at the first request: a box that only sits on the desktop carries
  // neither.
  WindowsShell();
  // With `execute` in place of ShellExecuteExW: the one seam where a test answers
  // for the system's consent prompt, or sees what a terminal is started with.
  explicit WindowsShell(Execute execute);
  ~WindowsShell() override;
  WindowsShell(const WindowsShell&) = delete;
  WindowsShell& operator=(const WindowsShell&) = delete;

  // The window the shell's own messages belong to; none until the box exists.
  void set_owner(HWND owner) { owner_ = owner; }

  // No working directory is passed: the launched program starts where the box runs.
  // A file part longer than a Windows path (MAX_PATH - 1 characters) names nothing the
  // shell can open and is not found without asking the shell, whose handling of such
  // names is not safe everywhere.
  OpenResult Open(const std::string& file, const std::optional<std::string>& parameters) override;
  // With the verb "runas", through ShellExecuteExW: the system asks for consent as it
  // must; a user who declines is no failure. The shell shows no error of its own.
  OpenResult OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override;
  // "cmd.exe /k LINE", through ShellExecuteExW (the seam above), in a console that
  // stays open when the line ends; %NAME% in the line is cmd's to read. Failed when
  // cmd.exe does not start, not found or not.
  OpenResult OpenInTerminal(const std::string& line) override;

 private:
  // Starts COM on the first request.
  void StartCom();

  HWND owner_ = nullptr;
  SystemLibrary shell32_{L"shell32.dll"};
  bool com_tried_ = false;
  bool com_started_ = false;
  Execute execute_;
};

}  // namespace quorvast::win32
