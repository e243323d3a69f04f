// Opening a typed line through the Windows shell.
#pragma once

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/shell.h"
#include "win32/com_apartment.h"
#include "win32/system_library.h"

namespace quorvast::win32 {

// The system's message text for `error`, without its line break, in UTF-8, each of
// its inserts (%1 and the like) filled with `file`; "Error N" for a number that the
// system has no text for.
std::string SystemMessage(DWORD error, std::wstring_view file);

// What the answer of ShellExecuteEx for `file` means: TRUE, it started; else, by its
// last error, the file or a folder on its way was not found (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND), the user declined the consent prompt (ERROR_CANCELLED), or a
// failure of another kind, with the system's message for the error.
OpenOutcome OpenOutcomeOfExecute(BOOL started, DWORD error, std::wstring_view file);

class WindowsShell final : public Shell {
 public:
  // How every request reaches the system, with its answer and last error as
  // ShellExecuteExW gives them: its own error codes, where ShellExecute folds those
  // outside its old list into "access denied".
  using Execute = std::function<BOOL(SHELLEXECUTEINFOW&)>;

  // shell32 is loaded, and COM started on this thread (apartment-threaded, as the
  // shell wants it), at the first request: a box that only sits on the desktop carries
  // neither.
  WindowsShell();
  // With `execute` in place of ShellExecuteExW: the one seam where a test answers
  // for the system's consent prompt, or sees what is started and how.
  explicit WindowsShell(Execute execute);
  ~WindowsShell() override;
  WindowsShell(const WindowsShell&) = delete;
  WindowsShell& operator=(const WindowsShell&) = delete;

  // The window the shell's own messages belong to; none until the box exists.
  void set_owner(HWND owner) { owner_ = owner; }

  // Through ShellExecuteExW with the default verb. No working directory is passed:
  // the launched program starts where the box runs. A file part longer than a
  // Windows path (MAX_PATH - 1 characters) names nothing the shell can open and is
  // not found without asking the shell, whose handling of such names is not safe
  // everywhere. Under WOW64 a path into the system folder goes through Sysnative,
  // and a bare name of a program that lies in the 64-bit system folder runs from
  // there before the shell looks for it (see system_folders.h): what the user finds
  // with the system's own run box runs from the 32-bit box too. A user who declines
  // a consent prompt that the program asks for is no failure.
  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override;
  // With the verb "runas": the system asks for consent as it must; a user who
  // declines is no failure. The shell shows no error of its own. The system folder
  // as for Open, but named System32, as the elevated start sees it.
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override;
  // The system's console by its full path (the 64-bit one under WOW64, see
  // ConsolePath) with /s /k "LINE": a console that stays open when the line ends,
  // the line's own quotes kept; %NAME% in the line is cmd's to read. Failed, with the
  // system's words, when cmd.exe does not start, found or not.
  OpenOutcome OpenInTerminal(const std::string& line) override;

 private:
  // Hands `file` to execute_ with `verb` and `parameters` (either may be null).
  OpenOutcome Start(const wchar_t* verb, const std::wstring& file, const wchar_t* parameters);

  HWND owner_ = nullptr;
  SystemLibrary shell32_{kShell32};
  ComApartment com_;  // entered at the first request
  Execute execute_;
};

}  // namespace quorvast::win32
