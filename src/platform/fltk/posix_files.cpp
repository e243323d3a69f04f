#include "platform/fltk/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace quorvast::fltk {
namespace {

constexpr mode_t kNewFileMode = 0666;  // as the umask allows

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

// The file a path names, a link followed; the path itself when nothing is there yet.
std::string FileNamedBy(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  const std::unique_ptr<char, FreeDeleter> real(realpath(path.c_str(), nullptr));
  return real ? std::string(real.get()) : std::string();
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A descriptor closed through the calls that opened it.
class OpenFile {
 public:
  OpenFile(const FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { Close(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // False when the close reports a failure, which may be a write's that came late.
  bool Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return calls_.Close(fd) == 0;
  }

 private:
  const FileCalls& calls_;
  int fd_;
};

}  // namespace

int FileCalls::Open(const char* path, int flags, mode_t mode) const { return ::open(path, flags, mode); }
ssize_t FileCalls::Read(int fd, void* buffer, size_t size) const { return ::read(fd, buffer, size); }
ssize_t FileCalls::Write(int fd, const void* data, size_t size) const { return ::write(fd, data, size); }
int FileCalls::Sync(int fd) const { return ::fsync(fd); }
int FileCalls::Close(int fd) const { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) const { return ::rename(from, to); }

FileRead PosixFiles::Read(const std::string& path) const { return ReadStart(path, SIZE_MAX); }

FileRead PosixFiles::ReadStart(const std::string& path, std::size_t most_bytes) const {
  using Outcome = FileRead::Outcome;
  if (path.empty()) return {Outcome::Missing, {}};
  OpenFile file(calls_, calls_.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0));
  if (!file) return {errno == ENOENT || errno == ENOTDIR ? Outcome::Missing : Outcome::Failed, {}};
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {Outcome::Failed, {}};
  FileRead read{Outcome::Read, {}};
  char chunk[4096];
  for (;;) {
    const std::size_t left = most_bytes - read.bytes.size();
    if (left == 0) return read;
    const ssize_t got = calls_.Read(file.get(), chunk, std::min(sizeof chunk, left));
    if (got == 0) return read;
    if (got < 0) {
      if (errno == EINTR) continue;
      return {Outcome::Failed, {}};
    }
    read.bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

bool PosixFiles::WriteFresh(const std::string& fresh, std::string_view bytes, const struct stat* target) const {
  // A stale file, or anything planted in its place, goes first: the new file is made
  // anew, never opened through a link.
  unlink(fresh.c_str());
  OpenFile file(calls_, calls_.Open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
  if (!file) return false;
  if (target != nullptr) {
    // Another user's file stays theirs where this user may say so (as root).
    if (fchown(file.get(), target->st_uid, target->st_gid) != 0) {
      // Not allowed: the file becomes this user's, as any new file would.
    }
    if (fchmod(file.get(), target->st_mode & 07777) != 0) return false;
  }
  while (!bytes.empty()) {
    const ssize_t written = calls_.Write(file.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return calls_.Sync(file.get()) == 0 && file.Close();
}

bool PosixFiles::Replace(const std::string& path, std::string_view bytes) const {
  if (path.empty()) return false;
  const std::string target = FileNamedBy(path);
  if (target.empty()) return false;
  struct stat info {};
  const bool exists = stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists) {
    if (!S_ISREG(info.st_mode)) return false;
    // A file this user may not write is not replaced, though its folder would allow it.
    OpenFile check(calls_, calls_.Open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0));
    if (!check) return false;
  }
  const std::string fresh = target + ".new";
  if (!WriteFresh(fresh, bytes, exists ? &info : nullptr) || calls_.Rename(fresh.c_str(), target.c_str()) != 0) {
    unlink(fresh.c_str());
    return false;
  }
  OpenFile folder(calls_, calls_.Open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (folder) calls_.Sync(folder.get());
  return true;
}

bool PosixFiles::FolderTakesNewFile(const std::string& folder) const {
  struct stat info {};
  return !folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         access(folder.c_str(), W_OK | X_OK) == 0;
}

bool PosixFiles::MakeFolders(const std::string& folder) const {
  if (folder.empty()) return false;
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string PosixFiles::PathIn(std::string_view folder, std::string_view name) const {
  if (folder.empty()) return {};
  std::string path(folder);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace quorvast::fltk

namespace quorvast {

namespace {

// Constant, made before the program runs: nothing guards their first use.
constinit const fltk::FileCalls kSystemCalls;
constinit const fltk::PosixFiles kSystemFiles(kSystemCalls);

}  // namespace

const Files& SystemFiles() { return kSystemFiles; }

}  // namespace quorvast
