// Opening a typed line through the Windows shell.
#pragma once

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <functional>
#include <string>

#include "platform/shell.h"
#include "win32/system_library.h"

namespace quorvast::win32 {

// The system's message text for `error`, without its line break, in UTF-8; "Error N"
// for a number that the system has no text for.
std::string SystemMessage(DWORD error);

// The system error that a ShellExecute answer of 32 or less stands for (its SE_ERR_
// codes, 0 and the DDE codes as the errors they name); 0 for an answer above 32.
DWORD ErrorOfShellAnswer(INT_PTR shell_answer);

// What the answer of ShellExecuteEx means: TRUE, it started; else, by its last error,
// the file or a folder on its way was not found (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND), the user declined the consent prompt (ERROR_CANCELLED), or a
// failure of another kind, with the system's message for the error.
OpenOutcome OpenOutcomeOfExecute(BOOL started, DWORD error);

// What the shell's answer to ShellExecute means: above 32 it started; else as
// OpenOutcomeOfExecute for the error the answer stands for.
OpenOutcome OpenOutcomeOf(INT_PTR shell_answer);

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
  // names is not safe everywhere. Under WOW64 a path into the system folder goes
  // through Sysnative, and a bare name the shell does not find is tried once more in
  // the 64-bit system folder (see system_folders.h): what the user finds with the
  // system's own run box runs from the 32-bit box too.
  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override;
  // With the verb "runas", through ShellExecuteExW: the system asks for consent as it
  // must; a user who declines is no failure. The shell shows no error of its own. The
  // system folder as for Open.
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override;
  // "cmd.exe /k LINE", through ShellExecuteExW (the seam above), in a console that
  // stays open when the line ends; %NAME% in the line is cmd's to read. Failed, with
  // the system's words, when cmd.exe does not start, found or not.
  OpenOutcome OpenInTerminal(const std::string& line) override;

 private:
  // Starts COM on the first request; ole32 is loaded then, not at the program's start.
  void StartCom();

  HWND owner_ = nullptr;
  SystemLibrary shell32_{L"shell32.dll"};
  SystemLibrary ole32_{L"ole32.dll"};
  bool com_tried_ = false;
  bool com_started_ = false;
  Execute execute_;
};

}  // namespace quorvast::win32
