// Test program: appends the command line it was started with, and the folder it
// started in, to the file named by RECORDER_OUT, as UTF-8 lines:
//   cmdline: <the whole command line>
//   cwd: <the current folder>
#include <windows.h>

#include <string>

namespace {

void AppendUtf8(HANDLE file, const std::wstring& text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

int wmain() {
  wchar_t out[MAX_PATH];
  if (GetEnvironmentVariableW(L"RECORDER_OUT", out, MAX_PATH) == 0) return 1;
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  // Written to a side file, then renamed, so that a reader never sees half a record.
  const std::wstring partial = std::wstring(out) + L".partial";
  const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  AppendUtf8(file, std::wstring(L"cmdline: ") + GetCommandLineW() + L"\n");
  AppendUtf8(file, std::wstring(L"cwd: ") + cwd + L"\n");
  CloseHandle(file);
  return MoveFileExW(partial.c_str(), out, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
