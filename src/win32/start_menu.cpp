#include "win32/start_menu.h"

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include "command/applications.h"
#include "win32/handles.h"
#include "win32/store_apps.h"
#include "win32/system_library.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

struct FindTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Free(HANDLE search) { FindClose(search); }
};
using UniqueFind = Unique<HANDLE, FindTraits>;
struct FileTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Free(HANDLE file) { CloseHandle(file); }
};
using UniqueFile = Unique<HANDLE, FileTraits>;

std::uint64_t Mixed(std::uint64_t stamp, std::uint64_t value) {
  // FNV-1a over the value's bytes.
  for (int shift = 0; shift < 64; shift += 8) stamp = (stamp ^ ((value >> shift) & 0xFF)) * 0x100000001B3ull;
  return stamp;
}

std::uint64_t Mixed(std::uint64_t stamp, const WIN32_FIND_DATAW& found) {
  for (const wchar_t* c = found.cFileName; *c != L'\0'; ++c) stamp = Mixed(stamp, static_cast<std::uint64_t>(*c));
  stamp =
      Mixed(stamp, (std::uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime);
  return Mixed(stamp, (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow);
}

constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";

using LoadIndirectString = HRESULT(WINAPI*)(PCWSTR, PWSTR, UINT, void**);

std::wstring ShortPath(const std::wstring& path) {
  wchar_t short_path[MAX_PATH];
  const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(short_path, length);
}

// Whether the file is a shortcut at all: a shell link's header (its size, 0x4C, and
// the shell link's class id), or an Internet shortcut with an address.
bool IsShortcutFile(const std::wstring& path, std::string_view name) {
  if (name.ends_with(".url") || name.ends_with(".URL")) {
    wchar_t address[16];
    return GetPrivateProfileStringW(L"InternetShortcut", L"URL", L"", address, 16, path.c_str()) > 0;
  }
  static constexpr unsigned char kHeader[20] = {0x4C, 0, 0,    0, 0x01, 0x14, 0x02, 0, 0, 0,
                                                0,    0, 0xC0, 0, 0,    0,    0,    0, 0, 0x46};
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  unsigned char header[20] = {};
  DWORD got = 0;
  return ReadFile(file.get(), header, sizeof header, &got, nullptr) && got == sizeof header &&
         std::equal(std::begin(header), std::end(header), std::begin(kHeader));
}

class Reader {
 public:
  explicit Reader(std::optional<std::uint64_t> unless_stamp) : unless_stamp_(unless_stamp) {}

  void Walk(const std::wstring& folder, const std::wstring& relative, int depth) {
    if (depth > kMostStartMenuDepth) return;
    WIN32_FIND_DATAW found{};
    const UniqueFind search(
        FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0));
    if (!search) return;
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (++entries_ > kMostShortcuts) return;
      stamp_ = Mixed(stamp_, found);
      const std::wstring path = folder + L"\\" + name;
      const std::wstring inside = relative.empty() ? name : relative + L"\\" + name;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) Walk(path, inside, depth + 1);
      } else {
        if (CompareStringOrdinal(name.c_str(), -1, L"desktop.ini", -1, TRUE) == CSTR_EQUAL) {
          folders_with_names_.insert(folder);
        }
        shortcuts_.push_back({folder, name, found.cAlternateFileName, path, inside});
      }
    } while (FindNextFileW(search.get(), &found));
  }

  StartMenuRead Result(const std::vector<std::string>& registered, std::vector<Application> store) {
    for (const std::string& name : registered) MixName(name);
    for (const Application& application : store) {
      MixName(application.name);
      MixName(application.line);
    }
    StartMenuRead read{stamp_, std::nullopt};
    if (unless_stamp_ && *unless_stamp_ == stamp_) return read;
    read.applications.emplace(std::move(store));
    std::set<std::wstring> seen;
    for (const Shortcut& shortcut : shortcuts_) {
      const std::string file_name = Narrow(shortcut.name);
      auto name = ShortcutName(file_name);
      if (!name || !IsShortcutFile(shortcut.path, file_name)) continue;
      std::wstring key = shortcut.relative;
      CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
      if (!seen.insert(key).second) continue;  // the user's, in the user's folder
      // The folder's short path once (each call looks through the folder), the
      // file's short name from its listing.
      auto folder = short_folders_.find(shortcut.folder);
      if (folder == short_folders_.end())
        folder = short_folders_.emplace(shortcut.folder, ShortPath(shortcut.folder)).first;
      if (folder->second.empty()) continue;
      const std::string line =
          Narrow(folder->second + L"\\" + (shortcut.short_name.empty() ? shortcut.name : shortcut.short_name));
      if (line.find(' ') != std::string::npos) continue;  // it would be parted there
      Application application = NamedApplication(LocalisedName(shortcut).value_or(*name), line);
      if (application.name != *name) application.names.push_back(*name);
      application.proper_names = application.names.size();
      application.icon = Narrow(shortcut.path);  // the shell's icon of the shortcut
      application.secondary = IsSecondaryShortcutName(*name);
      read.applications->push_back(std::move(application));
    }
    AddRegisteredPrograms(*read.applications, registered);
    return read;
  }

 private:
  struct Shortcut {
    std::wstring folder;
    std::wstring name;
    std::wstring short_name;  // empty when the name is a short one itself
    std::wstring path;
    std::wstring relative;
  };

  void MixName(const std::string& name) {
    for (const char c : name) stamp_ = Mixed(stamp_, static_cast<unsigned char>(c));
  }

  // The name that the folder's desktop.ini gives the shortcut, a reference to a
  // module's string ("@shell32.dll,-21787") read from it.
  std::optional<std::string> LocalisedName(const Shortcut& shortcut) {
    if (folders_with_names_.count(shortcut.folder) == 0) return std::nullopt;
    wchar_t value[MAX_PATH];
    const std::wstring ini = shortcut.folder + L"\\desktop.ini";
    const DWORD length =
        GetPrivateProfileStringW(L"LocalizedFileNames", shortcut.name.c_str(), L"", value, MAX_PATH, ini.c_str());
    if (length == 0) return std::nullopt;
    if (value[0] != L'@') return Narrow(std::wstring_view(value, length));
    const auto load = shlwapi_.Find<LoadIndirectString>("SHLoadIndirectString");
    wchar_t loaded[MAX_PATH];
    if (load == nullptr || FAILED(load(value, loaded, MAX_PATH, nullptr)) || loaded[0] == L'\0') return std::nullopt;
    return Narrow(loaded);
  }

  std::optional<std::uint64_t> unless_stamp_;
  std::uint64_t stamp_ = 0xCBF29CE484222325ull;
  std::size_t entries_ = 0;
  std::vector<Shortcut> shortcuts_;
  std::set<std::wstring> folders_with_names_;           // holding a desktop.ini
  std::map<std::wstring, std::wstring> short_folders_;  // empty: none
  SystemLibrary shlwapi_{L"shlwapi.dll"};
};

}  // namespace

void AddAppPaths(HKEY root, REGSAM view, std::vector<std::string>& names) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kAppPaths, 0, KEY_ENUMERATE_SUB_KEYS | view, &key) != ERROR_SUCCESS) return;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    const LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;  // no program name is that long
    if (status != ERROR_SUCCESS) break;
    names.push_back(Narrow(std::wstring_view(name, length)));
  }
  RegCloseKey(key);
}

StartMenuRead ReadStartMenu(const std::vector<std::wstring>& folders, const std::vector<std::string>& registered,
                            std::optional<std::uint64_t> unless_stamp) {
  Reader reader(unless_stamp);
  for (const std::wstring& folder : folders) reader.Walk(folder, L"", 0);
  return reader.Result(registered, StoreApplications());
}

std::vector<std::string> RegisteredAppPaths() {
  std::vector<std::string> names;
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (const REGSAM view : {REGSAM{KEY_WOW64_64KEY}, REGSAM{KEY_WOW64_32KEY}}) AddAppPaths(root, view, names);
  }
  return names;
}

std::vector<std::wstring> StartMenuFolders() {
  using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  SystemLibrary shell(kShell32);
  const auto get = shell.Find<GetFolderPath>("SHGetFolderPathW");
  std::vector<std::wstring> folders;
  for (const int which : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
    wchar_t path[MAX_PATH];
    if (get != nullptr && SUCCEEDED(get(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path))) folders.push_back(path);
  }
  return folders;
}

struct StartMenuApplications::Job {
  Job(HWND window, std::optional<std::uint64_t> handed) : reply_to(window), unless_stamp(handed) {}
  HWND reply_to;
  std::optional<std::uint64_t> unless_stamp;
  StartMenuRead read;
  std::atomic<bool> made{false};
};

StartMenuApplications::~StartMenuApplications() = default;  // a thread still reading keeps its job

void StartMenuApplications::Read(ApplicationsReceiver& receiver) {
  // A read whose message was lost (a queue full to its limit) is handed over now.
  if (job_ != nullptr && job_->made.load(std::memory_order_acquire)) OnRead();
  if (requests_.Ask(receiver)) Start();
}

void StartMenuApplications::Start() {
  if (reply_to_ == nullptr) return;
  // Not make_shared: without type information it brings in the exceptions' runtime.
  std::shared_ptr<Job> job(new Job(reply_to_, requests_.UnlessStamp()));
  auto* thread_share = new std::shared_ptr<Job>(job);
  const HANDLE thread = CreateThread(nullptr, 0, ReadOnItsThread, thread_share, 0, nullptr);
  if (thread == nullptr) {
    delete thread_share;
    return;  // asked again at the next opening of the list
  }
  CloseHandle(thread);
  job_ = std::move(job);
  requests_.Started();
}

void StartMenuApplications::Forget(const ApplicationsReceiver& receiver) { requests_.Forget(receiver); }

DWORD WINAPI StartMenuApplications::ReadOnItsThread(void* data) {
  const std::unique_ptr<std::shared_ptr<Job>> share(static_cast<std::shared_ptr<Job>*>(data));
  Job& job = **share;
  job.read = ReadStartMenu(StartMenuFolders(), RegisteredAppPaths(), job.unless_stamp);
  job.made.store(true, std::memory_order_release);
  PostMessageW(job.reply_to, kApplicationsReadMessage, 0, 0);  // fails once the window is gone
  return 0;
}

void StartMenuApplications::OnRead() {
  if (job_ == nullptr || !job_->made.load(std::memory_order_acquire)) return;
  const std::shared_ptr<Job> job = std::move(job_);
  if (requests_.Ended(job->read.stamp, std::move(job->read.applications))) Start();
}

}  // namespace quorvast::win32
