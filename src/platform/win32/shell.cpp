/*
 * Opens files, programs and typed lines through the Windows shell. Open uses ShellExecuteW, while
 * OpenElevated and OpenInTerminal fill in a SHELLEXECUTEINFOW and pass it to execute_, which the
 * second constructor lets a caller supply. Each of them calls StartCom first, because shell
 * extensions may need COM, and turns the system's answer into an OpenResult.
 */
#include "platform/win32/shell.h"

#include <objbase.h>

#include <utility>

#include "platform/win32/text.h"

namespace quorvast::win32 {
namespace {

// What the shell is asked to open, as it takes it.
struct WideRequest {
  std::wstring file;
  std::optional<std::wstring> parameters;

  // Too long a file part names nothing; see Open.
  bool too_long() const { return file.size() >= MAX_PATH; }
  const wchar_t* parameters_or_null() const { return parameters ? parameters->c_str() : nullptr; }
};

WideRequest WideRequestOf(const std::string& file, const std::optional<std::string>& parameters) {
  return {Widen(file), parameters ? std::optional(Widen(*parameters)) : std::nullopt};
}

// A request for ShellExecuteExW, shown normally, with no error box of the shell's own.
SHELLEXECUTEINFOW ExecuteInfo(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters) {
  // Holds the pointers only, so the strings behind them must outlive the call that uses the
  // request.
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOWNORMAL;
  return info;
}

}  // namespace

OpenResult OpenResultOf(INT_PTR shell_answer) {
  // ShellExecuteW returns no real handle: a value above 32 means success, and lower ones are error
  // codes.
  if (shell_answer > 32) return OpenResult::Started;
  return shell_answer == ERROR_FILE_NOT_FOUND ? OpenResult::NotFound : OpenResult::Failed;
}

OpenResult OpenResultOfExecute(BOOL started, DWORD error) {
  if (started != FALSE) return OpenResult::Started;
  if (error == ERROR_FILE_NOT_FOUND) return OpenResult::NotFound;
  return error == ERROR_CANCELLED ? OpenResult::Declined : OpenResult::Failed;
}

WindowsShell::WindowsShell()
    : WindowsShell([this](SHELLEXECUTEINFOW& info) {
        const auto execute = shell32_.Find<decltype(&ShellExecuteExW)>("ShellExecuteExW");
        if (execute != nullptr) return execute(&info);
        // Without this, OpenElevated would read whatever error an earlier call had left.
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
      }) {}

WindowsShell::WindowsShell(Execute execute) : execute_(std::move(execute)) {}

WindowsShell::~WindowsShell() {
  if (com_started_) CoUninitialize();
}

void WindowsShell::StartCom() {
  if (com_tried_) return;
  com_tried_ = true;
  // Tried once. S_FALSE, for COM already started on this thread, counts as success and must be
  // balanced too; after a failure the destructor must not call CoUninitialize. Both belong on the
  // same thread.
  com_started_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

OpenResult WindowsShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  const WideRequest request = WideRequestOf(file, parameters);
  // MAX_PATH counts the terminator: 259 characters pass, 260 do not.
  if (request.too_long()) return OpenResult::NotFound;
  StartCom();
  const auto shell_execute = shell32_.Find<decltype(&ShellExecuteW)>("ShellExecuteW");
  if (shell_execute == nullptr) return OpenResult::Failed;
  const HINSTANCE answer =
      shell_execute(owner_, nullptr, request.file.c_str(), request.parameters_or_null(), nullptr, SW_SHOWNORMAL);
  return OpenResultOf(reinterpret_cast<INT_PTR>(answer));
}

OpenResult WindowsShell::OpenElevated(const std::string& file, const std::optional<std::string>& parameters) {
  const WideRequest request = WideRequestOf(file, parameters);
  if (request.too_long()) return OpenResult::NotFound;
  StartCom();
  SHELLEXECUTEINFOW info = ExecuteInfo(owner_, L"runas", request.file.c_str(), request.parameters_or_null());
  const BOOL started = execute_(info);
  // The error is read straight after the call, before anything else can overwrite it.
  return OpenResultOfExecute(started, started != FALSE ? ERROR_SUCCESS : GetLastError());
}

OpenResult WindowsShell::OpenInTerminal(const std::string& line) {
  // The /k keeps cmd.exe open after the line has run: `dir` is passed as `/k dir`.
  const std::wstring parameters = L"/k " + Widen(line);
  StartCom();
  SHELLEXECUTEINFOW info = ExecuteInfo(owner_, nullptr, L"cmd.exe", parameters.c_str());
  const BOOL started = execute_(info);
  return started != FALSE ? OpenResult::Started : OpenResult::Failed;
}

}  // namespace quorvast::win32
