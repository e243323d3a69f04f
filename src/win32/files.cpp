#include "win32/files.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "win32/handles.h"

namespace quorvast::win32 {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// About a second of tries for a replace that another program holds up.
constexpr int kReplaceTries = 20;
constexpr DWORD kReplaceWait = 50;
// What a new file takes over from the old one; read-only files are never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The wide path of UTF-8 text; nothing for text that is no UTF-8.
std::optional<std::wstring> WidePath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const int size = static_cast<int>(path.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
  return wide;
}

// The UTF-8 text of a wide path.
std::string Utf8Path(const std::wstring& path) {
  if (path.empty()) return {};
  const int size = static_cast<int>(path.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// How long a writer waits for another copy's lock.
constexpr DWORD kLockWait = 2000;
// New names tried for a new file before a replace gives up.
constexpr unsigned kNewNameTries = 100;

// `text` in upper case, as the file system compares names; as it stands where that fails.
std::wstring UpperCase(std::wstring text) {
  const int size = static_cast<int>(text.size());
  std::wstring upper(text.size(), L'\0');
  if (size == 0 || LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), size, upper.data(), size) != size) {
    return text;
  }
  return upper;
}

// `path` as a full path of long names in upper case, to compare paths by; the full
// path alone where the long one cannot be had (a path that names nothing yet).
std::wstring ComparablePath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return {};
  full.resize(length);
  std::wstring long_path(MAX_PATH, L'\0');
  length = GetLongPathNameW(full.c_str(), long_path.data(), static_cast<DWORD>(long_path.size()));
  if (length >= long_path.size()) {
    long_path.resize(length);
    length = GetLongPathNameW(full.c_str(), long_path.data(), static_cast<DWORD>(long_path.size()));
  }
  if (length > 0 && length < long_path.size()) {
    long_path.resize(length);
    full = std::move(long_path);
  }
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  std::replace(full.begin(), full.end(), L'/', L'\\');
  return UpperCase(std::move(full));
}

// As ComparablePath, for a file that may not be there yet: its folder's comparable path
// and its name in upper case, so that a file named by a short folder name before it
// exists and by a long one afterwards compares the same.
std::wstring ComparableFilePath(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ComparablePath(path);
  std::wstring folder = ComparablePath(path.substr(0, separator + 1));
  if (folder.empty()) return ComparablePath(path);
  if (folder.back() != L'\\') folder += L'\\';
  return folder + UpperCase(path.substr(separator + 1));
}

bool IsInside(const std::wstring& path, const std::wstring& folder) {
  if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || folder.back() == L'\\' || path[folder.size()] == L'\\';
}

// The Windows folder and the Program Files folders, as ComparablePath gives them.
std::vector<std::wstring> SystemFolders() {
  std::vector<std::wstring> folders;
  std::wstring windows(MAX_PATH, L'\0');
  const UINT length = GetSystemWindowsDirectoryW(windows.data(), MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    windows.resize(length);
    folders.push_back(ComparablePath(windows));
  }
  for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"}) {
    std::wstring folder(MAX_PATH, L'\0');
    const DWORD got = GetEnvironmentVariableW(name, folder.data(), MAX_PATH);
    if (got == 0 || got >= MAX_PATH) continue;
    folder.resize(got);
    folders.push_back(ComparablePath(folder));
  }
  return folders;
}

// A handle closed through the calls that opened it.
class OpenFile {
 public:
  OpenFile(const FileCalls& calls, HANDLE handle) : calls_(calls), handle_(handle) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { Close(); }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return calls_.Close(handle) != FALSE;
  }

 private:
  const FileCalls& calls_;
  HANDLE handle_;
};

// The file that a link at `path` names; `path` itself when it is no link.
std::optional<std::wstring> FileNamedBy(const std::wstring& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const HANDLE file =
      CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring target(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  if (length >= target.size()) {
    target.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  }
  CloseHandle(file);
  if (length == 0 || length >= target.size()) return std::nullopt;
  target.resize(length);
  return target;
}

// Whether the process `id` runs: one that cannot be opened for want of rights runs
// (another user's), one whose id names nothing does not.
bool IsRunning(DWORD id) {
  const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

bool IsRefusedForAMoment(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

}  // namespace

HANDLE FileCalls::Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes) const {
  return CreateFileW(path, access, share, nullptr, disposition, attributes, nullptr);
}
BOOL FileCalls::Read(HANDLE file, void* buffer, DWORD size, DWORD* read) const {
  return ::ReadFile(file, buffer, size, read, nullptr);
}
BOOL FileCalls::Write(HANDLE file, const void* data, DWORD size, DWORD* written) const {
  return ::WriteFile(file, data, size, written, nullptr);
}
BOOL FileCalls::Flush(HANDLE file) const { return ::FlushFileBuffers(file); }
BOOL FileCalls::Close(HANDLE file) const { return ::CloseHandle(file); }
BOOL FileCalls::Move(const wchar_t* from, const wchar_t* to, DWORD flags) const { return MoveFileExW(from, to, flags); }
void FileCalls::Wait(DWORD milliseconds) const { ::Sleep(milliseconds); }

FileRead Win32Files::Read(const std::string& path) const { return ReadStart(path, SIZE_MAX); }

FileRead Win32Files::ReadStart(const std::string& path, std::size_t most_bytes) const {
  using Outcome = FileRead::Outcome;
  const auto wide = WidePath(path);
  if (!wide) return {Outcome::Missing, {}};
  OpenFile file(calls_, calls_.Open(wide->c_str(), GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!file) {
    const DWORD error = GetLastError();
    return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Outcome::Missing : Outcome::Failed, {}};
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return {Outcome::Failed, {}};
  FileRead read{Outcome::Read, {}};
  char chunk[4096];
  for (;;) {
    const std::size_t left = most_bytes - read.bytes.size();
    if (left == 0) return read;
    DWORD got = 0;
    const auto size = static_cast<DWORD>(std::min(sizeof chunk, left));
    if (!calls_.Read(file.get(), chunk, size, &got)) return {Outcome::Failed, {}};
    if (got == 0) return read;
    read.bytes.append(chunk, got);
  }
}

std::optional<std::wstring> Win32Files::WriteFresh(const std::wstring& target, std::string_view bytes,
                                                   DWORD attributes) const {
  // A name of this write's own, made anew: never a file of another writer's.
  std::wstring fresh;
  HANDLE handle = INVALID_HANDLE_VALUE;
  const std::string target_text = Utf8Path(target);
  for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < kNewNameTries; ++attempt) {
    const auto name = WidePath(NewFileName(target_text, GetCurrentProcessId(), attempt));
    if (!name) return std::nullopt;
    fresh = *name;
    handle = calls_.Open(fresh.c_str(), GENERIC_WRITE, 0, CREATE_NEW, attributes);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
  }
  OpenFile file(calls_, handle);
  if (!file) return std::nullopt;
  const auto written_whole = [&] {
    while (!bytes.empty()) {
      DWORD written = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
      if (!calls_.Write(file.get(), bytes.data(), size, &written) || written == 0) return false;
      bytes.remove_prefix(written);
    }
    return calls_.Flush(file.get()) && file.Close();
  };
  if (written_whole()) return fresh;
  file.Close();
  DeleteFileW(fresh.c_str());
  return std::nullopt;
}

bool Win32Files::MoveOver(const std::wstring& fresh, const std::wstring& target) const {
  for (int attempt = 1;; ++attempt) {
    if (calls_.Move(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (attempt == kReplaceTries || !IsRefusedForAMoment(GetLastError())) return false;
    calls_.Wait(kReplaceWait);
  }
}

bool Win32Files::Replace(const std::string& path, std::string_view bytes) const {
  return ReplaceWith(path, bytes, nullptr, LockHeld::No) == ReplaceOutcome::Replaced;
}

ReplaceOutcome Win32Files::ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                              const std::function<bool()>& unchanged, LockHeld held) const {
  return ReplaceWith(path, bytes, &unchanged, held);
}

ReplaceOutcome Win32Files::ReplaceWith(const std::string& path, std::string_view bytes,
                                       const std::function<bool()>* unchanged, LockHeld held) const {
  constexpr ReplaceOutcome kFailed = ReplaceOutcome::Failed;
  const auto wide = WidePath(path);
  if (!wide) return kFailed;
  DWORD attributes = GetFileAttributesW(wide->c_str());
  std::optional<std::wstring> target = wide;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return kFailed;  // the folder is missing, or worse
    attributes = FILE_ATTRIBUTE_NORMAL;
  } else {
    target = FileNamedBy(*wide, attributes);
    if (!target) return kFailed;
    attributes = GetFileAttributesW(target->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return kFailed;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return kFailed;
    attributes &= kKeptAttributes;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  }
  const std::optional<std::wstring> fresh = WriteFresh(*target, bytes, attributes);
  if (!fresh) return kFailed;
  ReplaceOutcome outcome = kFailed;
  const auto move = [&] {
    if (unchanged != nullptr && !(*unchanged)()) {
      outcome = ReplaceOutcome::Changed;
    } else if (MoveOver(*fresh, *target)) {
      outcome = ReplaceOutcome::Replaced;
    } else if (GetLastError() == ERROR_FILE_NOT_FOUND && unchanged != nullptr) {
      outcome = ReplaceOutcome::Changed;  // a writer of another kind took the new file away
    }
    return outcome == ReplaceOutcome::Replaced;
  };
  if (unchanged != nullptr && held == LockHeld::No) {
    WhileLocked(Utf8Path(*target), move);
  } else {
    move();
  }
  if (outcome != ReplaceOutcome::Replaced) {
    DeleteFileW(fresh->c_str());
    return outcome;
  }
  RemoveLeftNewFiles(*target);
  return outcome;
}

void Win32Files::RemoveLeftNewFiles(const std::wstring& target) const {
  const std::size_t separator = target.find_last_of(L"\\/");
  const std::string file_name = Utf8Path(target.substr(separator == std::wstring::npos ? 0 : separator + 1));
  for (const std::string& left : LeftNewFiles(Utf8Path(target))) {
    const std::size_t name_start = left.find_last_of("\\/");
    const auto process =
        NewFileProcess(std::string_view(left).substr(name_start == std::string::npos ? 0 : name_start + 1), file_name);
    if (process && *process != GetCurrentProcessId() && IsRunning(static_cast<DWORD>(*process))) continue;
    if (const auto wide_left = WidePath(left)) DeleteFileW(wide_left->c_str());
  }
}

std::vector<std::string> Win32Files::LeftNewFiles(const std::string& path) const {
  const auto wide = WidePath(path);
  if (!wide) return {};
  std::optional<std::wstring> target = wide;
  if (const DWORD attributes = GetFileAttributesW(wide->c_str()); attributes != INVALID_FILE_ATTRIBUTES) {
    target = FileNamedBy(*wide, attributes);
  }
  if (!target) return {};
  const std::size_t separator = target->find_last_of(L"\\/");
  const std::string folder = Utf8Path(target->substr(0, separator == std::wstring::npos ? 0 : separator + 1));
  const std::string file_name = Utf8Path(target->substr(separator == std::wstring::npos ? 0 : separator + 1));
  // Every name that starts so, sorted out by its long name: a pattern would match
  // short names too.
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((*target + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  // Newest first, those of one time in the order found: each goes before the first
  // older one. Few names start so, and no sorting machinery comes into the program.
  std::vector<std::string> newest_first;
  std::vector<ULONGLONG> written_times;  // of newest_first's
  do {
    const std::string name = Utf8Path(found.cFileName);
    const DWORD not_a_file = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((found.dwFileAttributes & not_a_file) != 0 || !IsNewFileOf(name, file_name)) continue;
    const ULONGLONG written =
        (ULONGLONG{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
    std::size_t place = 0;
    while (place < written_times.size() && written_times[place] >= written) ++place;
    written_times.insert(written_times.begin() + static_cast<std::ptrdiff_t>(place), written);
    newest_first.insert(newest_first.begin() + static_cast<std::ptrdiff_t>(place), folder + name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return newest_first;
}

HANDLE WINAPI CreateLockMutex(SECURITY_ATTRIBUTES* attributes, const wchar_t* name, DWORD access) {
  return CreateMutexExW(attributes, name, 0, access);
}

std::wstring WriteLockName(const std::wstring& path) {
  // A mutex's name holds no backslash: the path goes in as a hash of its letters.
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t letter : ComparableFilePath(path))
    hash = (hash ^ static_cast<std::uint16_t>(letter)) * 1099511628211ull;
  std::wstring name = L"Quorvast settings ";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
  return name;
}

UniqueHandle OpenWriteLock(const std::wstring& name, CreateMutexCall create) {
  // Every user who may write the file may wait for the lock and let it go, and no more.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0x00100001;;;WD)", SDDL_REVISION_1, &descriptor,
                                                       nullptr);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  constexpr DWORD kAccess = SYNCHRONIZE | MUTEX_MODIFY_STATE;
  UniqueHandle global(create(descriptor != nullptr ? &attributes : nullptr, (L"Global\\" + name).c_str(), kAccess));
  if (descriptor != nullptr) LocalFree(descriptor);
  if (global) return global;
  // Where the global namespace is refused, the session's: the copies of one session
  // still keep apart.
  return UniqueHandle(create(nullptr, (L"Local\\" + name).c_str(), kAccess));
}

bool Win32Files::WhileLocked(const std::string& path, const std::function<bool()>& work) const {
  const auto wide = WidePath(path);
  std::optional<std::wstring> target = wide;
  if (wide) {
    if (const DWORD attributes = GetFileAttributesW(wide->c_str()); attributes != INVALID_FILE_ATTRIBUTES) {
      target = FileNamedBy(*wide, attributes);
    }
  }
  const UniqueHandle mutex = target ? OpenWriteLock(WriteLockName(*target)) : UniqueHandle();
  bool locked = false;
  if (mutex) {
    // An abandoned mutex is this copy's now: its holder ended in its write.
    const DWORD waited = WaitForSingleObject(mutex.get(), kLockWait);
    locked = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  const bool done = work();
  if (locked) ReleaseMutex(mutex.get());
  return done;
}

bool Win32Files::OthersMayChange(const std::string& folder) const {
  const auto wide = WidePath(folder);
  if (!wide || wide->empty()) return false;
  // A volume without access lists (FAT) keeps no one out: the program stays portable there.
  wchar_t root[MAX_PATH];
  DWORD volume_flags = 0;
  if (!GetVolumePathNameW(wide->c_str(), root, MAX_PATH) ||
      !GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &volume_flags, nullptr, 0) ||
      (volume_flags & FILE_PERSISTENT_ACLS) == 0) {
    return false;
  }
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide->c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                            &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  // No list at all lets everyone do everything.
  bool open = list == nullptr;
  for (DWORD index = 0; !open && index < list->AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(list, index, &entry)) break;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if (!IsWellKnownSid(sid, WinWorldSid) && !IsWellKnownSid(sid, WinAuthenticatedUserSid) &&
        !IsWellKnownSid(sid, WinBuiltinUsersSid)) {
      continue;
    }
    // What the entry gives on the folder itself (making and removing its files) and on
    // the files made in it (rewriting them). Making subfolders alone changes no file.
    constexpr ACCESS_MASK kChangesEither = DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    constexpr ACCESS_MASK kChangesFolder = kChangesEither | FILE_ADD_FILE | FILE_DELETE_CHILD;
    constexpr ACCESS_MASK kChangesFile = kChangesEither | FILE_WRITE_DATA | FILE_APPEND_DATA;
    const bool on_folder = (header->AceFlags & INHERIT_ONLY_ACE) == 0;
    const bool on_files = (header->AceFlags & OBJECT_INHERIT_ACE) != 0;
    open = (on_folder && (allowed->Mask & kChangesFolder) != 0) || (on_files && (allowed->Mask & kChangesFile) != 0);
  }
  LocalFree(descriptor);
  return open;
}

bool Win32Files::IsUsersOwnPlace(const std::string& path) const {
  const auto wide = WidePath(path);
  if (!wide) return false;
  const std::size_t separator = wide->find_last_of(L"\\/");
  if (separator == std::wstring::npos) return false;
  const std::wstring folder = wide->substr(0, separator == 2 && (*wide)[1] == L':' ? separator + 1 : separator);
  if (!FolderTakesNewFile(Utf8Path(folder))) return false;
  const std::wstring comparable = ComparablePath(folder);
  if (comparable.empty()) return false;
  const std::vector<std::wstring> system = SystemFolders();
  return std::none_of(system.begin(), system.end(),
                      [&](const std::wstring& system_folder) { return IsInside(comparable, system_folder); });
}

bool Win32Files::FolderTakesNewFile(const std::string& folder) const {
  const std::string probe = PathIn(folder, ".quorvast-" + std::to_string(GetCurrentProcessId()) + ".probe");
  const auto wide = WidePath(probe);
  if (!wide) return false;
  const HANDLE file =
      CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool Win32Files::MakeFolders(const std::string& folder) const {
  const auto wide = WidePath(folder);
  if (!wide) return false;
  // Each folder from the first below the drive's root (or a share's) down to the last.
  for (std::size_t separator = wide->find_first_of(L"\\/", 3); separator != std::wstring::npos;
       separator = wide->find_first_of(L"\\/", separator + 1)) {
    CreateDirectoryW(wide->substr(0, separator).c_str(), nullptr);
  }
  CreateDirectoryW(wide->c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Win32Files::PathIn(std::string_view folder, std::string_view name) const {
  if (folder.empty()) return {};
  std::string path(folder);
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  path += name;
  return path;
}

}  // namespace quorvast::win32

namespace quorvast {

namespace {

// Constant, made before the program runs: nothing guards their first use.
constinit const win32::FileCalls kSystemCalls;
constinit const win32::Win32Files kSystemFiles(kSystemCalls);

}  // namespace

const Files& SystemFiles() { return kSystemFiles; }

}  // namespace quorvast
