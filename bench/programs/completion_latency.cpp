// From a key press to the completion list shown, inside one process: the program's
// own box (CmdLine on the real windows, its folders listed on their threads as the
// program lists them), a folder of 10,000 files, a PATH of 3,000 programs and 1,000
// shortcuts in the user's Start menu.
//   completion_latency SCRATCH_FOLDER ROUNDS
// The files are a000.txt to j999.txt, the programs w000.exe to y999.exe in a folder
// put first on PATH. Each round starts a fresh box (nothing listed yet), waits as
// long as a person takes to start typing once it shows (the box reads the programs
// on PATH meanwhile), and types, one key at a time, two names into the big folder
// and two programs' names as the first word. Before each name the folder's path is
// put in at once without its last separator, which is typed as its own key: the
// first of these is the one key that waits on the folder being read (it has never
// been), and is timed apart: until the list shows the first entries read
// ("unread_ms"; a large folder comes in parts, those read later joining after them),
// and until the folder is read to its end ("unread_whole_ms"); every other key is
// answered by what was read. Each key is posted to the box as typing does; the time runs until the
// list's window holds that key's matches and has painted them. The shortcuts,
// "App a000" to "App a999" in a folder of the Start menu's own (removed at the end),
// real shell links to this program, are then found by two names typed
// ("applications_ms"; the list paints at once, and the shell's icons come after,
// while no key waits). Prints one line:
//   {"unread_ms": [...], "unread_whole_ms": [...], "folder_ms": [...], "programs_ms": [...],
//    "applications_ms": [...]}
// Exit code 1 when a list never shows, 2 bad usage.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "measuring.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "win32/cmdline_window.h"
#include "win32/completion_sources.h"
#include "win32/message_loop.h"
#include "win32/start_menu.h"
#include "win32/text.h"
#include "win32/toolkit.h"
#include "windows/cmdline.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kPrograms = 3000;
constexpr int kShortcuts = 1000;
// A person's first key comes no sooner than this after the box appears.
constexpr double kFirstKeyAfterMs = 250;

// The name `number` of a thousand under each letter from `first`, with `extension`.
std::wstring Numbered(wchar_t first, int number, const wchar_t* extension) {
  wchar_t name[64];
  std::swprintf(name, 64, L"%lc%03d%ls", static_cast<wchar_t>(first + number / 1000), number % 1000, extension);
  return name;
}

void MakeEmptyFile(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// A real shortcut to `target`, saved by the shell's link object: the list draws each
// one shown with the icon that the shell gives it, once the shell has given it.
bool MakeShortcut(const std::wstring& path, const std::wstring& target) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return false;
  }
  bool saved = false;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(link->SetPath(target.c_str())) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    saved = SUCCEEDED(persist->Save(path.c_str(), TRUE));
    persist->Release();
  }
  link->Release();
  return saved;
}

// The first entry that the list's window shows, or nothing while it is hidden.
std::wstring FirstShown(HWND list) {
  if (list == nullptr || !IsWindowVisible(list) || SendMessageW(list, LB_GETCOUNT, 0, 0) <= 0) return {};
  std::wstring entry(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, 0, 0)), L'\0');
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(entry.data()));
  return entry;
}

// A fresh box of the program's own, shown, on the real windows.
class Round {
 public:
  explicit Round(const std::string& program_folder)
      : settings_(quorvast::SystemFiles(), [program_folder] { return program_folder; }),
        cmdline_(quorvast::ServicesOf(toolkit_), settings_, nullptr),
        box_(static_cast<quorvast::win32::CmdLineWindow&>(cmdline_.view())) {
    box_.Show();
    const bench::Stopwatch clock;
    while (clock.ElapsedMs() < kFirstKeyAfterMs || sources().reading_in_steps()) {
      if (!quorvast::win32::DispatchWaitingMessage(box_.hwnd())) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
      }
    }
  }

  void SetText(const std::wstring& text) { box_.SetTextCaretAtEnd(quorvast::win32::Narrow(text)); }

  // Types `key` that opens a folder never read: the milliseconds until the list shows
  // entries and has painted them, then until the folder is read to its end and what
  // it added is painted; negative when the list never shows.
  std::pair<double, double> OpeningKey(wchar_t key) {
    const bench::Stopwatch clock;
    PostMessageW(box_.text1(), WM_CHAR, key, 1);
    double shown = -1;
    while (shown < 0 || sources().reading_in_steps() || GetUpdateRect(box_.match_list(), nullptr, FALSE)) {
      if (clock.ElapsedMs() > 10000) return {-1, -1};
      if (shown < 0 && !FirstShown(box_.match_list()).empty() && !GetUpdateRect(box_.match_list(), nullptr, FALSE)) {
        shown = clock.ElapsedMs();
        continue;
      }
      if (!quorvast::win32::DispatchWaitingMessage(box_.hwnd())) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
      }
    }
    const double whole = clock.ElapsedMs();
    while (quorvast::win32::DispatchWaitingMessage(box_.hwnd())) {
    }
    return {shown, whole};
  }

  // Types `key` and returns the milliseconds until the list shows `first` on top and
  // has painted; negative when it never does. What the key left to do after that
  // (the box's own painting) is done before the next.
  double Key(wchar_t key, const std::wstring& first) {
    const bench::Stopwatch clock;
    PostMessageW(box_.text1(), WM_CHAR, key, 1);
    while (FirstShown(box_.match_list()) != first || GetUpdateRect(box_.match_list(), nullptr, FALSE)) {
      if (clock.ElapsedMs() > 10000) return -1;
      if (!quorvast::win32::DispatchWaitingMessage(box_.hwnd())) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
      }
    }
    const double ms = clock.ElapsedMs();
    while (quorvast::win32::DispatchWaitingMessage(box_.hwnd())) {
    }
    return ms;
  }

 private:
  const quorvast::win32::Win32CompletionSources& sources() {
    return static_cast<quorvast::win32::Win32CompletionSources&>(toolkit_.completion_sources());
  }

  quorvast::win32::Win32Toolkit toolkit_;
  quorvast::Settings settings_;
  quorvast::CmdLine cmdline_;
  quorvast::win32::CmdLineWindow& box_;
};

// Types `name` one key at a time after `before`; after each key the list's first
// entry is `shown_before` and the name typed so far, filled up with zeros to four
// characters, with `extension`.
bool TypeAndTime(Round& round, const std::wstring& before, const std::wstring& name, const wchar_t* extension,
                 std::vector<double>& times, const std::wstring& shown_before = L"") {
  round.SetText(before);
  for (std::size_t typed = 1; typed <= name.size(); ++typed) {
    const std::wstring first = shown_before + name.substr(0, typed) + std::wstring(4 - typed, L'0') + extension;
    const double ms = round.Key(name[typed - 1], first);
    if (ms < 0) {
      std::fprintf(stderr, "completion_latency: %ls never showed %ls first\n", name.substr(0, typed).c_str(),
                   first.c_str());
      return false;
    }
    times.push_back(ms);
  }
  return true;
}

// Types `separator` after `folder`: the list then opens with the folder's first file.
bool OpenAndTime(Round& round, const std::wstring& folder, wchar_t separator, std::vector<double>& times) {
  round.SetText(folder);
  const double ms = round.Key(separator, L"a000.txt");
  if (ms < 0) {
    std::fprintf(stderr, "completion_latency: %ls%lc never showed a000.txt first\n", folder.c_str(), separator);
    return false;
  }
  times.push_back(ms);
  return true;
}

// Types `separator` after `folder`, never read: the list opens with its first part.
bool OpenUnreadAndTime(Round& round, const std::wstring& folder, wchar_t separator, std::vector<double>& shown,
                       std::vector<double>& whole) {
  round.SetText(folder);
  const auto [shown_ms, whole_ms] = round.OpeningKey(separator);
  if (shown_ms < 0) {
    std::fprintf(stderr, "completion_latency: %ls%lc never showed a list\n", folder.c_str(), separator);
    return false;
  }
  shown.push_back(shown_ms);
  whole.push_back(whole_ms);
  return true;
}

void Print(const char* name, const std::vector<double>& times, bool last) {
  std::printf("\"%s\": [", name);
  for (std::size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? ", " : "", times[i]);
  std::printf("]%s", last ? "" : ", ");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring scratch = argv[1];
  const int rounds = _wtoi(argv[2]);
  const std::wstring files = scratch + L"\\files";
  const std::wstring programs = scratch + L"\\programs";
  CreateDirectoryW(scratch.c_str(), nullptr);
  CreateDirectoryW(files.c_str(), nullptr);
  CreateDirectoryW(programs.c_str(), nullptr);
  for (int i = 0; i < kFiles; ++i) MakeEmptyFile(files + L"\\" + Numbered(L'a', i, L".txt"));
  for (int i = 0; i < kPrograms; ++i) MakeEmptyFile(programs + L"\\" + Numbered(L'w', i, L".exe"));
  std::wstring path(32767, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
  SetEnvironmentVariableW(L"PATH", (programs + L";" + path).c_str());
  const std::vector<std::wstring> start_menu = quorvast::win32::StartMenuFolders();
  if (start_menu.empty()) return 1;
  const std::wstring shortcuts = start_menu.front() + L"\\Quorvast Bench";
  CreateDirectoryW(shortcuts.c_str(), nullptr);
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  wchar_t self[MAX_PATH];
  const DWORD self_length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (self_length == 0 || self_length >= MAX_PATH) return 1;
  for (int i = 0; i < kShortcuts; ++i) {
    if (!MakeShortcut(shortcuts + L"\\App " + Numbered(L'a', i, L".lnk"), self)) return 1;
  }

  std::vector<double> unread_ms;
  std::vector<double> unread_whole_ms;
  std::vector<double> folder_ms;
  std::vector<double> programs_ms;
  std::vector<double> applications_ms;
  for (int i = 0; i < rounds; ++i) {
    Round round(quorvast::win32::Narrow(scratch));
    bool unread = true;  // the folder, for the first name of the round
    for (const wchar_t* name : {L"c123", L"h456"}) {
      const bool opened = unread ? OpenUnreadAndTime(round, files, L'\\', unread_ms, unread_whole_ms)
                                 : OpenAndTime(round, files, L'\\', folder_ms);
      if (!opened || !TypeAndTime(round, files + L"\\", name, L".txt", folder_ms)) {
        return 1;
      }
      unread = false;
    }
    for (const wchar_t* name : {L"y123", L"w456"}) {
      if (!TypeAndTime(round, L"", name, L".exe", programs_ms)) return 1;
    }
    for (const wchar_t* name : {L"a123", L"a456"}) {
      if (!TypeAndTime(round, L"", name, L"", applications_ms, L"App ")) return 1;
    }
  }
  for (int i = 0; i < kShortcuts; ++i) DeleteFileW((shortcuts + L"\\App " + Numbered(L'a', i, L".lnk")).c_str());
  RemoveDirectoryW(shortcuts.c_str());
  std::printf("{");
  Print("unread_ms", unread_ms, false);
  Print("unread_whole_ms", unread_whole_ms, false);
  Print("folder_ms", folder_ms, false);
  Print("programs_ms", programs_ms, false);
  Print("applications_ms", applications_ms, true);
  std::printf("}\n");
  return 0;
}
