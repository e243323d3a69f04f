#include "win32/shell.h"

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

// The request as a plain start must make it under WOW64: a path into the system
// folder, and a bare name of a program that lies in the 64-bit system folder, reach
// the 64-bit one, as the system's own run box starts it.
WideRequest NativeRequestOf(const std::string& file, const std::optional<std::string>& parameters) {
  WideRequest request{NativeSystemPath(Widen(file)), parameters ? std::optional(Widen(*parameters)) : std::nullopt};
  if (auto native = FindInNativeSystemFolder(request.file)) request.file = std::move(*native);
  return request;
}

// The same for an elevated start, which the system resolves outside the 32-bit view:
// the 64-bit folder by its System32 name.
WideRequest ElevatedRequestOf(const std::string& file, const std::optional<std::string>& parameters) {
  WideRequest request = NativeRequestOf(file, parameters);
  request.file = ElevatedSystemPath(request.file);
  return request;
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

// Strips the line break and blanks that end the system's messages.
std::wstring WithoutTrailingBreak(std::wstring message) {
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  return message;
}

constexpr int kMostInserts = 99;  // %1 to %99

// Why a start failed: the last error, as the system sets it; but where the shell's own
// answer says that no program is associated with the file, that (Wine leaves the last
// error of an earlier step then).
DWORD FailureOf(const SHELLEXECUTEINFOW& info) {
  const DWORD error = GetLastError();
  const auto answer = reinterpret_cast<INT_PTR>(info.hInstApp);
  return answer == SE_ERR_NOASSOC || answer == SE_ERR_ASSOCINCOMPLETE ? ERROR_NO_ASSOCIATION : error;
}

}  // namespace

std::string SystemMessage(DWORD error, std::wstring_view file) {
  // Every insert, whatever its number, is the file: the errors a start meets name no other.
  const std::wstring insert(file);
  DWORD_PTR inserts[kMostInserts];
  for (DWORD_PTR& each : inserts) each = reinterpret_cast<DWORD_PTR>(insert.c_str());
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, reinterpret_cast<va_list*>(inserts));
  const std::wstring message =
      WithoutTrailingBreak(length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring());
  if (text != nullptr) LocalFree(text);
  if (message.empty()) return "Error " + std::to_string(error);
  return Narrow(message);
}

OpenOutcome OpenOutcomeOfExecute(BOOL started, DWORD error, std::wstring_view file) {
  if (started != FALSE) return {};
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {OpenResult::NotFound, {}};
    case ERROR_CANCELLED: return {OpenResult::Declined, {}};
    default: return {OpenResult::Failed, SystemMessage(error, file)};
  }
}

WindowsShell::WindowsShell()
    : WindowsShell([this](SHELLEXECUTEINFOW& info) {
        const auto execute = shell32_.Find<decltype(&ShellExecuteExW)>("ShellExecuteExW");
        if (execute != nullptr) return execute(&info);
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
      }) {}

WindowsShell::WindowsShell(Execute execute) : execute_(std::move(execute)) {}

WindowsShell::~WindowsShell() = default;

OpenOutcome WindowsShell::Start(const wchar_t* verb, const std::wstring& file, const wchar_t* parameters) {
  // Without COM, the shell is asked all the same.
  com_.Enter();
  SHELLEXECUTEINFOW info = ExecuteInfo(owner_, verb, file.c_str(), parameters);
  const BOOL started = execute_(info);
  return OpenOutcomeOfExecute(started, started != FALSE ? ERROR_SUCCESS : FailureOf(info), file);
}

OpenOutcome WindowsShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  const WideRequest request = NativeRequestOf(file, parameters);
  if (request.too_long()) return {OpenResult::NotFound, {}};
  return Start(nullptr, request.file, request.parameters_or_null());
}

OpenOutcome WindowsShell::OpenElevated(const std::string& file, const std::optional<std::string>& parameters) {
  const WideRequest request = ElevatedRequestOf(file, parameters);
  if (request.too_long()) return {OpenResult::NotFound, {}};
  return Start(L"runas", request.file, request.parameters_or_null());
}

OpenOutcome WindowsShell::OpenInTerminal(const std::string& line) {
  // With /s and the line in quotes of its own, cmd takes away only those: a line that
  // holds quotes of its own keeps them all.
  const std::wstring parameters = L"/s /k \"" + Widen(line) + L"\"";
  const OpenOutcome outcome = Start(nullptr, ConsolePath(), parameters.c_str());
  // A missing cmd.exe is no fault of the line's: a failure, with the system's words.
  if (outcome.result == OpenResult::NotFound)
    return {OpenResult::Failed, SystemMessage(ERROR_FILE_NOT_FOUND, L"cmd.exe")};
  return outcome;
}

}  // namespace quorvast::win32
