/*
 * Translates paths between the System32 and Sysnative names for a 32-bit process on 64-bit
 * Windows, and finds programs in the native folder. Both directions rest on WithFolderSwapped,
 * which compares and rebuilds text without touching the disk. NativeSystemPath and
 * ElevatedSystemPath add the WOW64 check and the expansion of variables, while ConsolePath and
 * FindInNativeSystemFolder also ask whether the file exists.
 */
#include "win32/system_folders.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace quorvast::win32 {
namespace {

constexpr wchar_t kSystemFolderName[] = L"\\System32";
constexpr wchar_t kNativeFolderName[] = L"\\Sysnative";
constexpr wchar_t kDefaultExtensions[] = L".COM;.EXE;.BAT;.CMD";
constexpr DWORD kMostVariable = 32767;  // characters in an environment variable

constexpr bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The same path character: the letters A to Z in either case, \ and / alike.
constexpr wchar_t Folded(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - L'a' + L'A');
  return c == L'/' ? L'\\' : c;
}

bool StartsWithFolded(std::wstring_view text, std::wstring_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (Folded(text[i]) != Folded(start[i])) return false;
  }
  return true;
}

// `path` with its leading `windows_folder` + `from` (then a separator or nothing)
// turned into `windows_folder` + `to`; nothing when it does not start so.
std::optional<std::wstring> WithFolderSwapped(std::wstring_view path, std::wstring_view windows_folder,
                                              std::wstring_view from, std::wstring_view to) {
  // With an empty folder, a path such as \System32\x would match by itself.
  if (windows_folder.empty()) return std::nullopt;
  const std::wstring folder = std::wstring(windows_folder) + std::wstring(from);
  if (!StartsWithFolded(path, folder)) return std::nullopt;
  const std::wstring_view rest = path.substr(folder.size());
  // Keeps C:\Windows\System32Old from matching: the text after the folder starts with O, not with
  // a separator.
  if (!rest.empty() && !IsSeparator(rest.front())) return std::nullopt;
  // The rest is copied unchanged: for C:\Windows, c:/windows/system32/wsl.exe becomes
  // C:\Windows\Sysnative/wsl.exe.
  return std::wstring(windows_folder) + std::wstring(to) + std::wstring(rest);
}

// The Windows folder, without a trailing separator; empty when the system says none.
std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH];
  // Unlike GetWindowsDirectoryW, this gives the shared Windows folder even where a terminal server
  // gives each user a private one.
  const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring result(folder, length);
  while (!result.empty() && IsSeparator(result.back())) result.pop_back();
  return result;
}

// `text` with its environment variables written out; as it stands when that fails.
std::wstring Expanded(std::wstring_view text) {
  // The view may not end in a NUL, which the call needs, hence the copy.
  const std::wstring source(text);
  std::wstring expanded(kMostVariable, L'\0');
  const DWORD length = ExpandEnvironmentStringsW(source.c_str(), expanded.data(), kMostVariable);
  if (length == 0 || length > kMostVariable) return source;
  expanded.resize(length - 1);  // the count holds the closing NUL
  return expanded;
}

std::vector<std::wstring> ProgramExtensions() {
  std::wstring list(kMostVariable, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"PATHEXT", list.data(), kMostVariable);
  // An unset variable gives 0 and one too long gives the size needed; both leave the list empty,
  // and the defaults take over.
  list.resize(length > 0 && length < kMostVariable ? length : 0);
  if (list.empty()) list = kDefaultExtensions;
  std::vector<std::wstring> extensions;
  std::size_t start = 0;
  while (start <= list.size()) {
    // The min turns "no more semicolons" into the end of the list; npos + 1 would wrap to 0 and
    // start over. In ".COM;;.EXE" the pieces start at 0, 5 and 6, and the empty one at 5 is
    // dropped.
    const std::size_t end = std::min(list.find(L';', start), list.size());
    if (end > start) extensions.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return extensions;
}

bool EndsWithFolded(std::wstring_view text, std::wstring_view end) {
  // The sizes are compared first, as the subtraction would wrap for a text shorter than `end`.
  return text.size() >= end.size() && StartsWithFolded(text.substr(text.size() - end.size()), end);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

bool RunsUnderWow64() {
  BOOL wow64 = FALSE;
  // A failed call counts as not running under WOW64, so paths are then left alone.
  return IsWow64Process(GetCurrentProcess(), &wow64) != FALSE && wow64 != FALSE;
}

std::optional<std::wstring> SysnativePathOf(std::wstring_view path, std::wstring_view windows_folder) {
  return WithFolderSwapped(path, windows_folder, kSystemFolderName, kNativeFolderName);
}

std::optional<std::wstring> System32PathOf(std::wstring_view path, std::wstring_view windows_folder) {
  return WithFolderSwapped(path, windows_folder, kNativeFolderName, kSystemFolderName);
}

std::wstring NativeSystemPath(std::wstring_view path) {
  if (!RunsUnderWow64()) return std::wstring(path);
  const std::wstring expanded = path.find(L'%') != std::wstring_view::npos ? Expanded(path) : std::wstring(path);
  if (auto native = SysnativePathOf(expanded, WindowsFolder())) return std::move(*native);
  // The path as given, not its expanded form: %windir%\System32\wsl.exe is rewritten above, but
  // %windir%\notepad.exe keeps its variable.
  return std::wstring(path);
}

std::wstring ElevatedSystemPath(std::wstring_view path) {
  if (!RunsUnderWow64()) return std::wstring(path);
  const std::wstring expanded = path.find(L'%') != std::wstring_view::npos ? Expanded(path) : std::wstring(path);
  if (auto system = System32PathOf(expanded, WindowsFolder())) return std::move(*system);
  return std::wstring(path);
}

std::wstring ConsolePath() {
  if (RunsUnderWow64()) {
    const std::wstring windows_folder = WindowsFolder();
    const std::wstring native = windows_folder + kNativeFolderName + L"\\cmd.exe";
    // Without a Windows folder `native` would be \Sysnative\cmd.exe on the current drive, so that
    // case goes on to the system folder below.
    if (!windows_folder.empty() && IsFile(native)) return native;
  }
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"cmd.exe";
  std::wstring system(folder, length);
  if (!IsSeparator(system.back())) system += L'\\';
  return system + L"cmd.exe";
}

std::optional<std::wstring> FindInNativeSystemFolder(std::wstring_view name) {
  if (name.empty() || name.find_first_of(L"\\/:") != std::wstring_view::npos || !RunsUnderWow64()) {
    return std::nullopt;
  }
  const std::wstring windows_folder = WindowsFolder();
  if (windows_folder.empty()) return std::nullopt;
  const std::wstring base = windows_folder + kNativeFolderName + L"\\" + std::wstring(name);
  const std::vector<std::wstring> extensions = ProgramExtensions();
  for (const std::wstring& extension : extensions) {
    // A name that already has a known extension is settled here: tool.exe is not tried again as
    // tool.exe.com.
    if (EndsWithFolded(name, extension)) return IsFile(base) ? std::optional(base) : std::nullopt;
  }
  // The order of PATHEXT decides: with .COM before .EXE, tool finds tool.com even when tool.exe is
  // there too.
  for (const std::wstring& extension : extensions) {
    if (IsFile(base + extension)) return base + extension;
  }
  return std::nullopt;
}

}  // namespace quorvast::win32
