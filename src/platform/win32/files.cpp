/*
 * Reads files, whole or only their start, and replaces them in such a way that a failed write
 * leaves the old file as it was. Replace follows a link to its file, has WriteFresh put the bytes
 * into a `.new` file beside it, and has MoveOver move that into place. Paths pass through WidePath
 * first, so empty text or text that is no UTF-8 fails before the system is asked. Opening,
 * reading, writing, flushing and moving for these go through FileCalls, while attributes, deletes
 * and folders are asked of the system directly.
 */
#include "platform/win32/files.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quorvast::win32 {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// About a second of tries for a replace that another program holds up.
constexpr int kReplaceTries = 20;
// In milliseconds. Twenty tries have 19 waits between them, 950 ms in all.
constexpr DWORD kReplaceWait = 50;
// What a new file takes over from the old one; read-only files are never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The wide path of UTF-8 text; nothing for text that is no UTF-8.
std::optional<std::wstring> WidePath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const int size = static_cast<int>(path.size());
  // Only measures. The size is passed explicitly, so the length counts no terminator and fits the
  // string exactly.
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
  return wide;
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
  // Forgets the handle before closing it, so the destructor cannot close it a second time, even
  // after a failure. The answer matters to WriteFresh, which counts a failed close as a failed
  // write.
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
  // No access rights are needed to ask for the name. The backup flag lets a folder be opened too;
  // Replace then turns it down by its attributes.
  const HANDLE file =
      CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring target(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  // On success the length leaves out the terminator and is below the buffer's size; otherwise it
  // is the room needed, and the call is made once more.
  if (length >= target.size()) {
    target.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  }
  CloseHandle(file);
  if (length == 0 || length >= target.size()) return std::nullopt;
  target.resize(length);
  return target;
}

// ERROR_ACCESS_DENIED may also be lasting; MoveOver then fails only after its last try.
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
  // A path can also name a device or a pipe, where a read may wait or never come to an end.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return {Outcome::Failed, {}};
  FileRead read{Outcome::Read, {}};
  char chunk[4096];
  for (;;) {
    // Cannot wrap, as no read asks for more than is left: with most_bytes at 5000, the reads ask
    // for at most 4096 and then 904 bytes, and the next round returns.
    const std::size_t left = most_bytes - read.bytes.size();
    if (left == 0) return read;
    DWORD got = 0;
    const auto size = static_cast<DWORD>(std::min(sizeof chunk, left));
    if (!calls_.Read(file.get(), chunk, size, &got)) return {Outcome::Failed, {}};
    if (got == 0) return read;
    read.bytes.append(chunk, got);
  }
}

bool Win32Files::WriteFresh(const std::wstring& fresh, std::string_view bytes, DWORD attributes) const {
  // A stale file from a crash goes first: the new file is made anew.
  DeleteFileW(fresh.c_str());
  OpenFile file(calls_, calls_.Open(fresh.c_str(), GENERIC_WRITE, 0, CREATE_NEW, attributes));
  if (!file) return false;
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    // A write may take fewer bytes than offered, and the loop goes on with the rest; one that
    // takes none is a failure, or the loop would not end.
    if (!calls_.Write(file.get(), bytes.data(), size, &written) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  // Flushed so that the bytes are on the disk before the file takes the old one's name, and closed
  // because this handle shares nothing and would hold up the move.
  return calls_.Flush(file.get()) && file.Close();
}

bool Win32Files::MoveOver(const std::wstring& fresh, const std::wstring& target) const {
  for (int attempt = 1;; ++attempt) {
    if (calls_.Move(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (attempt == kReplaceTries || !IsRefusedForAMoment(GetLastError())) return false;
    calls_.Wait(kReplaceWait);
  }
}

bool Win32Files::Replace(const std::string& path, std::string_view bytes) const {
  const auto wide = WidePath(path);
  if (!wide) return false;
  DWORD attributes = GetFileAttributesW(wide->c_str());
  std::optional<std::wstring> target = wide;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Only a missing file may be made anew; its folder must exist already.
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;  // the folder is missing, or worse
    attributes = FILE_ATTRIBUTE_NORMAL;
  } else {
    target = FileNamedBy(*wide, attributes);
    if (!target) return false;
    // Asked again because for a link the first answer describes the link, not the file it names.
    attributes = GetFileAttributesW(target->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
    attributes &= kKeptAttributes;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  }
  // In the target's own folder, hence normally on the same volume, where the move is a rename and
  // not a copy.
  const std::wstring fresh = *target + L".new";
  if (!WriteFresh(fresh, bytes, attributes) || !MoveOver(fresh, *target)) {
    DeleteFileW(fresh.c_str());
    return false;
  }
  return true;
}

// Finds out by making a hidden file, which the system deletes when its handle is closed. The
// process id keeps two running programs from colliding on the name, since CREATE_NEW fails when it
// exists.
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
    // The answer is ignored, since a folder that exists fails as well; the check at the end
    // decides. For `C:\a\b` the search from index 3 finds the separator at 4, so `C:\a` is made
    // here and the whole path after the loop.
    CreateDirectoryW(wide->substr(0, separator).c_str(), nullptr);
  }
  CreateDirectoryW(wide->c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Win32Files::PathIn(std::string_view folder, std::string_view name) const {
  // An empty folder gives an empty path, which WidePath refuses, rather than a name in the current
  // folder.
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
