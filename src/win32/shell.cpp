#include "win32/shell.h"

#include <objbase.h>

#include <utility>

#include "win32/system_folders.h"
#include "win32/text.h"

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

// The request as the box must make it: a path into the system folder reaches the
// 64-bit one under WOW64.
WideRequest WideRequestOf(const std::string& file, const std::optional<std::string>& parameters) {
  return {NativeSystemPath(Widen(file)), parameters ? std::optional(Widen(*parameters)) : std::nullopt};
}

// Has `start` open the request; a bare name that the shell cannot find is looked for
// once more in the 64-bit system folder, which the shell does not search for the
// 32-bit box under WOW64.
template <typename Start>
OpenOutcome OpenWithNativeFallback(WideRequest request, Start start) {
  if (request.too_long()) return {OpenResult::NotFound, {}};
  OpenOutcome outcome = start(request);
  if (outcome.result != OpenResult::NotFound) return outcome;
  if (auto native = FindInNativeSystemFolder(request.file)) {
    request.file = std::move(*native);
    outcome = start(request);
  }
  return outcome;
}

// A request for ShellExecuteExW, shown normally, with no error box of the shell's own.
SHELLEXECUTEINFOW ExecuteInfo(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters) {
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

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  if (message.empty()) return "Error " + std::to_string(error);
  return Narrow(message);
}

DWORD ErrorOfShellAnswer(INT_PTR shell_answer) {
  switch (shell_answer) {
    case 0: return ERROR_OUTOFMEMORY;
    case SE_ERR_SHARE: return ERROR_SHARING_VIOLATION;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC: return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY: return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND: return ERROR_DLL_NOT_FOUND;
    default: return shell_answer > 32 ? 0 : static_cast<DWORD>(shell_answer);  // the same numbers as the errors
  }
}

OpenOutcome OpenOutcomeOfExecute(BOOL started, DWORD error) {
  if (started != FALSE) return {};
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {OpenResult::NotFound, {}};
    case ERROR_CANCELLED: return {OpenResult::Declined, {}};
    default: return {OpenResult::Failed, SystemMessage(error)};
  }
}

OpenOutcome OpenOutcomeOf(INT_PTR shell_answer) {
  if (shell_answer > 32) return {};
  return OpenOutcomeOfExecute(FALSE, ErrorOfShellAnswer(shell_answer));
}

WindowsShell::WindowsShell()
    : WindowsShell([this](SHELLEXECUTEINFOW& info) {
        const auto execute = shell32_.Find<decltype(&ShellExecuteExW)>("ShellExecuteExW");
        if (execute != nullptr) return execute(&info);
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
      }) {}

WindowsShell::WindowsShell(Execute execute) : execute_(std::move(execute)) {}

WindowsShell::~WindowsShell() {
  if (!com_started_) return;
  if (const auto end_com = ole32_.Find<decltype(&CoUninitialize)>("CoUninitialize")) end_com();
}

void WindowsShell::StartCom() {
  if (com_tried_) return;
  com_tried_ = true;
  // Without ole32, as when COM does not start: the shell is asked all the same.
  const auto start_com = ole32_.Find<decltype(&CoInitializeEx)>("CoInitializeEx");
  com_started_ =
      start_com != nullptr && SUCCEEDED(start_com(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

OpenOutcome WindowsShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  return OpenWithNativeFallback(WideRequestOf(file, parameters), [this](const WideRequest& request) {
    StartCom();
    const auto shell_execute = shell32_.Find<decltype(&ShellExecuteW)>("ShellExecuteW");
    if (shell_execute == nullptr) return OpenOutcomeOfExecute(FALSE, ERROR_PROC_NOT_FOUND);
    const HINSTANCE answer =
        shell_execute(owner_, nullptr, request.file.c_str(), request.parameters_or_null(), nullptr, SW_SHOWNORMAL);
    return OpenOutcomeOf(reinterpret_cast<INT_PTR>(answer));
  });
}

OpenOutcome WindowsShell::OpenElevated(const std::string& file, const std::optional<std::string>& parameters) {
  return OpenWithNativeFallback(WideRequestOf(file, parameters), [this](const WideRequest& request) {
    StartCom();
    SHELLEXECUTEINFOW info = ExecuteInfo(owner_, L"runas", request.file.c_str(), request.parameters_or_null());
    const BOOL started = execute_(info);
    return OpenOutcomeOfExecute(started, started != FALSE ? ERROR_SUCCESS : GetLastError());
  });
}

OpenOutcome WindowsShell::OpenInTerminal(const std::string& line) {
  const std::wstring parameters = L"/k " + Widen(line);
  StartCom();
  SHELLEXECUTEINFOW info = ExecuteInfo(owner_, nullptr, L"cmd.exe", parameters.c_str());
  if (execute_(info) != FALSE) return {};
  // A missing cmd.exe is no fault of the line's: a failure, with the system's words.
  return {OpenResult::Failed, SystemMessage(GetLastError())};
}

}  // namespace quorvast::win32
