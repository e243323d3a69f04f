/*
 * Builds the application list from the Store reader, the shortcuts in the Start menu folders and
 * the registered program names, in small steps driven by a window message. StartMenuReader goes
 * through stages: Store items, then a depth-first walk that fills folders_ and shortcuts_, then
 * naming, which turns the shortcuts that qualify into applications. The stamp grows in the
 * constructor and the first two stages and must be whole before naming, since a stamp equal to the
 * caller's ends the read there. StartMenuApplications keeps one reader across messages, posting
 * itself the next step until the read ends.
 */
#include "win32/start_menu.h"

#include <shlobj.h>

#include <algorithm>
#include <map>

#include "command/applications.h"
#include "win32/folder_reader.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

struct FileTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Free(HANDLE file) { CloseHandle(file); }
};
using UniqueFile = Unique<HANDLE, FileTraits>;

// Takes all eight bytes, the lowest first, so a small value such as 0x61 is followed by seven zero
// bytes, each still multiplying the stamp. The same values in another order give another stamp.
std::uint64_t Mixed(std::uint64_t stamp, std::uint64_t value) {
  // FNV-1a over the value's bytes.
  for (int shift = 0; shift < 64; shift += 8) stamp = (stamp ^ ((value >> shift) & 0xFF)) * 0x100000001B3ull;
  return stamp;
}

std::uint64_t Mixed(std::uint64_t stamp, const WIN32_FIND_DATAW& found) {
  for (const wchar_t* c = found.cFileName; *c != L'\0'; ++c) stamp = Mixed(stamp, static_cast<std::uint64_t>(*c));
  // Each half is widened to 64 bits before the shift, since shifting a 32-bit DWORD by 32 is
  // undefined.
  stamp =
      Mixed(stamp, (std::uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime);
  return Mixed(stamp, (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow);
}

constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";

using LoadIndirectString = HRESULT(WINAPI*)(PCWSTR, PWSTR, UINT, void**);

// `name` in `folder`. One function for every path made (each concatenation written
// out costs the program its own copy of the string's code).
std::wstring Joined(const std::wstring& folder, std::wstring_view name) {
  std::wstring path = folder;
  path += L'\\';
  path.append(name.data(), name.size());
  return path;
}

std::wstring ShortPath(const std::wstring& path) {
  wchar_t short_path[MAX_PATH];
  const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
  // When the buffer is too small the call returns the size needed, so a length of MAX_PATH or more
  // means that no path was written. Either failure gives an empty path, which NameOne passes over.
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(short_path, length);
}

// Whether the file is a shortcut at all: a shell link's header (its size, 0x4C, and
// the shell link's class id), or an Internet shortcut with an address.
bool IsShortcutFile(const std::wstring& path, std::string_view name) {
  if (name.ends_with(".url") || name.ends_with(".URL")) {
    // Only the presence of an address counts: a longer one is cut to fit and still gives a count
    // above 0.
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
  // Reading a file shorter than the header succeeds with a smaller count, hence the check of `got`
  // before the bytes are compared.
  return ReadFile(file.get(), header, sizeof header, &got, nullptr) && got == sizeof header &&
         std::equal(std::begin(header), std::end(header), std::begin(kHeader));
}

}  // namespace

void AddAppPaths(HKEY root, REGSAM view, std::vector<std::string>& names) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kAppPaths, 0, KEY_ENUMERATE_SUB_KEYS | view, &key) != ERROR_SUCCESS) return;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // The call overwrites this with the length of the name read, so it is set anew each round;
    // otherwise a short name would shrink the room for the next.
    DWORD length = 256;
    const LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;  // no program name is that long
    // The end of the list and a real failure both stop here, and the names gathered so far are
    // kept.
    if (status != ERROR_SUCCESS) break;
    names.push_back(Narrow(std::wstring_view(name, length)));
  }
  RegCloseKey(key);
}

struct StartMenuReader::Folder {
  std::wstring path;
  std::wstring relative;    // its place under the folder walked, empty for that one
  bool named = false;       // holding a desktop.ini
  // An empty `short_path` alone could not tell "not asked yet" from "asked, and there is none";
  // the flag keeps a failed question from being repeated for each shortcut.
  bool shortened = false;   // `short_path` asked of the system
  std::wstring short_path;  // empty: none
};

struct StartMenuReader::Shortcut {
  // An index, not a pointer: `folders_` grows during the walk and may move its elements.
  std::size_t folder;  // in `folders_`
  std::wstring name;
  std::wstring short_name;  // empty when the name is a short one itself
};

StartMenuReader::StartMenuReader(const std::vector<std::wstring>& folders, std::vector<std::string> registered,
                                 std::optional<std::uint64_t> unless_stamp)
    : roots_(folders), registered_(std::move(registered)), unless_stamp_(unless_stamp) {
  for (const std::string& name : registered_) {
    // With its terminating 0: "ab", "c" are not "a", "bc".
    for (std::size_t i = 0; i <= name.size(); ++i) stamp_ = Mixed(stamp_, static_cast<unsigned char>(name[i]));
  }
}

StartMenuReader::~StartMenuReader() = default;

void StartMenuReader::OpenFolder(std::wstring folder, std::wstring relative) {
  // The folder walked takes place 0 and a subfolder eight levels down place 8, the last in both
  // arrays. Anything deeper is not opened, though its own entry is already in the stamp.
  if (open_ > kMostStartMenuDepth) return;
  // The standard information level is needed for cAlternateFileName, the short name that NameOne
  // puts in the line; the basic level leaves it out.
  UniqueFind search(
      FindFirstFileExW(Joined(folder, L"*").c_str(), FindExInfoStandard, &found_, FindExSearchNameMatch, nullptr, 0));
  // Nothing has changed yet at this point, so the walk simply goes on with the parent's next entry
  // or the next root.
  if (!search) return;
  open_folders_[open_] = folders_.size();
  searches_[open_++] = std::move(search);
  folders_.push_back({std::move(folder), std::move(relative), false, false, {}});
  found_waiting_ = true;
}

bool StartMenuReader::WalkOne() {
  if (entries_ > kMostShortcuts) return false;
  if (!found_waiting_) {
    if (open_ == 0) {
      if (next_root_ == roots_.size()) return false;
      OpenFolder(roots_[next_root_++], {});
      return true;
    }
    // Any failure ends this folder, and the next call resumes the search of its parent, now the
    // innermost.
    if (!FindNextFileW(searches_[open_ - 1].get(), &found_)) {
      searches_[--open_].reset();
      return true;
    }
  }
  found_waiting_ = false;
  const std::wstring_view name = found_.cFileName;
  if (name == L"." || name == L"..") return true;
  // The entry that passes the bound is neither stamped nor kept, and the walk ends there with what
  // it has.
  if (++entries_ > kMostShortcuts) return false;
  stamp_ = Mixed(stamp_, found_);
  const std::size_t at = open_folders_[open_ - 1];
  // Files are only listed here. Opening them is left to NameOne, so a read whose stamp is
  // unchanged is spared that cost, and a desktop.ini listed after the shortcuts of its folder
  // still counts for them.
  if ((found_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    if (CompareStringOrdinal(found_.cFileName, -1, L"desktop.ini", -1, TRUE) == CSTR_EQUAL) folders_[at].named = true;
    shortcuts_.push_back({at, std::wstring(name), found_.cAlternateFileName});
  } else if ((found_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {  // a link to a folder: not followed
    // Walked to its end before the next entry of this one.
    const Folder& folder = folders_[at];
    OpenFolder(Joined(folder.path, name), folder.relative.empty() ? std::wstring(name) : Joined(folder.relative, name));
  }
  return true;
}

bool StartMenuReader::NameOne() {
  // Looking before the first shortcut is enough, as naming does not change the stamp.
  if (named_ == 0 && unless_stamp_ && *unless_stamp_ == stamp_) return false;  // unchanged: nothing to name
  if (named_ == shortcuts_.size()) return false;
  const Shortcut& shortcut = shortcuts_[named_++];
  Folder& folder = folders_[shortcut.folder];
  const std::wstring path = Joined(folder.path, shortcut.name);
  const std::string file_name = Narrow(shortcut.name);
  auto name = ShortcutName(file_name);
  if (!name || !IsShortcutFile(path, file_name)) return true;
  // The path below the root is the key, so Tools\Edit.lnk under one root and tools\edit.lnk under
  // the next both become tools\edit.lnk. It is marked only after the file has proved to be a
  // shortcut, so a file that is none does not hide a later one.
  std::wstring key = folder.relative.empty() ? shortcut.name : Joined(folder.relative, shortcut.name);
  CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
  std::string seen = Narrow(key);
  if (seen_[seen]++ != 0) return true;  // the user's, in the user's folder
  // The folder's short path once (each call looks through the folder), the
  // file's short name from its listing.
  if (!folder.shortened) {
    folder.short_path = ShortPath(folder.path);
    folder.shortened = true;
  }
  if (folder.short_path.empty()) return true;
  const std::string line =
      Narrow(Joined(folder.short_path, shortcut.short_name.empty() ? shortcut.name : shortcut.short_name));
  if (line.find(' ') != std::string::npos) return true;  // it would be parted there
  Application application = NamedApplication(LocalisedName(folder, shortcut.name).value_or(*name), line);
  if (application.name != *name) application.names.push_back(*name);
  // Counted after the push above, so that the file's own name is included when desktop.ini gave a
  // different one.
  application.proper_names = application.names.size();
  application.icon = Narrow(path);  // the shell's icon of the shortcut
  application.secondary = IsSecondaryShortcutName(*name);
  applications_.push_back(std::move(application));
  return true;
}

bool StartMenuReader::StoreOne() {
  // ReadOne also returns true for an item it does not keep; only a longer list shows that there is
  // something new to stamp.
  const std::size_t had = store_.applications().size();
  if (!store_.ReadOne()) return false;
  if (store_.applications().size() > had) {
    const Application& application = store_.applications().back();
    for (const std::string* text : {&application.name, &application.line}) {
      for (std::size_t i = 0; i <= text->size(); ++i) stamp_ = Mixed(stamp_, static_cast<unsigned char>((*text)[i]));
    }
  }
  return true;
}

// The Store applications first, so that the stamp has them before the shortcuts are
// named (or found unchanged).
bool StartMenuReader::Read(std::int64_t deadline) {
  // Counting from 1 puts the first look at the clock after eight rounds, so each call makes
  // progress even when its deadline has already passed.
  for (std::size_t done = 1;; ++done) {
    if (!store_read_ && !StoreOne()) store_read_ = true;
    if (store_read_ && !walked_ && !WalkOne()) walked_ = true;
    if (walked_ && !NameOne()) return true;
    if (deadline != 0 && done % 8 == 0 && CounterNow() >= deadline) return false;
  }
}

StartMenuRead StartMenuReader::Result() {
  StartMenuRead read{stamp_, std::nullopt};
  if (unless_stamp_ && *unless_stamp_ == stamp_) return read;
  // The applications are moved out of the reader, so this is to be called once, after Read has
  // returned true.
  read.applications = std::move(store_.applications());
  for (Application& application : applications_) read.applications->push_back(std::move(application));
  AddRegisteredPrograms(*read.applications, registered_);
  return read;
}

std::optional<std::string> StartMenuReader::LocalisedName(const Folder& folder, const std::wstring& name) {
  if (!folder.named) return std::nullopt;
  wchar_t value[MAX_PATH];
  const std::wstring ini = Joined(folder.path, L"desktop.ini");
  const DWORD length = GetPrivateProfileStringW(L"LocalizedFileNames", name.c_str(), L"", value, MAX_PATH, ini.c_str());
  if (length == 0) return std::nullopt;
  // A value without @ is the name itself; one with it refers to a string resource, which has to be
  // loaded.
  if (value[0] != L'@') return Narrow(std::wstring_view(value, length));
  const auto load = shlwapi_.Find<LoadIndirectString>("SHLoadIndirectString");
  wchar_t loaded[MAX_PATH];
  // On any failure NameOne falls back to the name taken from the file.
  if (load == nullptr || FAILED(load(value, loaded, MAX_PATH, nullptr)) || loaded[0] == L'\0') return std::nullopt;
  return Narrow(loaded);
}

StartMenuRead ReadStartMenu(const std::vector<std::wstring>& folders, const std::vector<std::string>& registered,
                            std::optional<std::uint64_t> unless_stamp) {
  StartMenuReader reader(folders, registered, unless_stamp);
  reader.Read(0);
  return reader.Result();
}

std::vector<std::string> RegisteredAppPaths() {
  std::vector<std::string> names;
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    // The same program may turn up in several of these passes, and its name is then added each
    // time.
    for (const REGSAM view : {REGSAM{KEY_WOW64_64KEY}, REGSAM{KEY_WOW64_32KEY}}) AddAppPaths(root, view, names);
  }
  return names;
}

std::vector<std::wstring> StartMenuFolders() {
  using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  SystemLibrary shell(kShell32);
  const auto get = shell.Find<GetFolderPath>("SHGetFolderPathW");
  std::vector<std::wstring> folders;
  // The order matters: NameOne keeps the first shortcut of a given path, so the user's folder must
  // come before the common one.
  for (const int which : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
    wchar_t path[MAX_PATH];
    if (get != nullptr && SUCCEEDED(get(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path))) folders.push_back(path);
  }
  return folders;
}

void StartMenuApplications::Read(ApplicationsReceiver& receiver) {
  if (requests_.Ask(receiver)) Start();
  if (reader_ && !due_) due_ = Post();  // a step that could not be posted before
}

bool StartMenuApplications::Post() {
  // `reply_to_` refers to the owner's variable, so a window made after this object is seen here.
  return reply_to_ != nullptr && PostMessageW(reply_to_, kApplicationsReadMessage, 0, 0);
}

void StartMenuApplications::Start() {
  if (!Post()) return;  // asked again later
  due_ = true;
  requests_.Started();
}

void StartMenuApplications::Forget(const ApplicationsReceiver& receiver) { requests_.Forget(receiver); }

void StartMenuApplications::OnRead() {
  if (!due_) return;
  due_ = false;
  if (!reader_) {
    // The reader holds a reference to this vector, which therefore must not be replaced while a
    // read is going on.
    if (!folders_) folders_ = StartMenuFolders();
    reader_.emplace(*folders_, RegisteredAppPaths(), requests_.UnlessStamp());
  }
  if (!reader_->Read(DeadlineIn(kStepMicroseconds))) {
    due_ = Post();
    return;
  }
  StartMenuRead read = reader_->Result();
  // Cleared before a new read can start, so that the next OnRead makes a fresh reader with the
  // stamp then current instead of resuming a finished one.
  reader_.reset();
  if (requests_.Ended(read.stamp, std::move(read.applications))) Start();
}

}  // namespace quorvast::win32
