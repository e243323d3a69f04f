#include "posix/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "posix/unique_fd.h"

namespace quorvast::posix {
namespace {

constexpr mode_t kNewFileMode = 0666;  // as the umask allows
// How long a writer waits for another copy's lock, and how often it looks again: often
// enough that a copy that writes again and again cannot keep it from the lock.
constexpr long kLockWaitNanoseconds = 2'000'000'000;
constexpr long kLockLookNanoseconds = 200'000;
// New names tried for a new file before a replace gives up.
constexpr unsigned kNewNameTries = 100;

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

// The path with its links resolved; empty when that fails.
std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, FreeDeleter> real(realpath(path.c_str(), nullptr));
  return real ? std::string(real.get()) : std::string();
}

// The file a path names, a link followed; the path itself when nothing is there yet.
std::string FileNamedBy(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  return RealPath(path);
}

// Whether a link at `path` (if it is one) is of an owner that `trusted` takes and names
// a file of such an owner's.
template <typename Trusted>
bool IsNoLinkOrOf(const std::string& path, Trusted trusted) {
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
  struct stat target {};
  return trusted(link.st_uid) && stat(path.c_str(), &target) == 0 && trusted(target.st_uid);
}

bool IsNoLinkOrTheUsers(const std::string& path) {
  return IsNoLinkOrOf(path, [](uid_t owner) { return owner == geteuid(); });
}

bool IsInside(std::string_view path, std::string_view folder) {
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The system's own folders, which a program running as root never fills (`folder` is
// a real path): the trees of the system's programs and data, and the folders that
// hold other users' and volumes' folders.
bool IsSystemFolder(std::string_view folder) {
  constexpr std::array<std::string_view, 19> kTrees = {"/bin",    "/boot", "/dev",  "/etc", "/lib",  "/lib32", "/lib64",
                                                       "/libx32", "/opt",  "/proc", "/run", "/sbin", "/srv",   "/sys",
                                                       "/usr",    "/var",  "/snap", "/nix", "/gnu"};
  constexpr std::array<std::string_view, 5> kHolders = {"/", "/home", "/media", "/mnt", "/tmp"};
  return std::ranges::any_of(kTrees, [&](std::string_view tree) { return IsInside(folder, tree); }) ||
         std::ranges::find(kHolders, folder) != kHolders.end();
}

// True when `group_id` is the group of `user` alone, as Debian's OpenSSH takes it: the
// user's primary group, listing no one else as a member, and no other account's
// primary group. Debian 13 gives such a user the umask 002, so that what they make
// is writable by that group. False when the accounts cannot be read.
bool IsGroupOfUserAlone(gid_t group_id, uid_t user) {
  const passwd* account = getpwuid(user);
  if (account == nullptr || account->pw_gid != group_id) return false;
  const std::string name = account->pw_name;
  const group* entry = getgrgid(group_id);
  if (entry == nullptr) return false;
  for (char** member = entry->gr_mem; *member != nullptr; ++member) {
    if (name != *member) return false;
  }
  setpwent();
  bool alone = true;
  while (const passwd* other = getpwent()) {
    if (other->pw_gid == group_id && other->pw_uid != user) {
      alone = false;
      break;
    }
  }
  endpwent();
  return alone;
}

// Whether no one but the user may change what the folder (its `info`) holds.
bool IsWritableByUserAlone(const struct stat& info) {
  if (info.st_uid != geteuid() || (info.st_mode & S_IWOTH) != 0) return false;
  return (info.st_mode & S_IWGRP) == 0 || IsGroupOfUserAlone(info.st_gid, geteuid());
}

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

long NanosecondsSince(const timespec& start) {
  const timespec now = Now();
  return (now.tv_sec - start.tv_sec) * 1'000'000'000L + (now.tv_nsec - start.tv_nsec);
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
  // Takes `fd` over, closing the one held before.
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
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

std::string PosixFiles::WriteFresh(const std::string& target, std::string_view bytes, const struct stat* info) const {
  // A name of this write's own, made anew: never a file of another writer's, nor one
  // opened through a link planted in its place.
  std::string fresh;
  OpenFile file(calls_, -1);
  for (unsigned attempt = 0; !file && attempt < kNewNameTries; ++attempt) {
    fresh = NewFileName(target, static_cast<unsigned long>(getpid()), attempt);
    file.Reset(calls_.Open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (!file && errno != EEXIST) return {};
  }
  if (!file) return {};
  const auto written_whole = [&] {
    if (info != nullptr) {
      // Another user's file stays theirs where this user may say so (as root).
      if (fchown(file.get(), info->st_uid, info->st_gid) != 0) {
        // Not allowed: the file becomes this user's, as any new file would.
      }
      if (fchmod(file.get(), info->st_mode & 07777) != 0) return false;
    }
    while (!bytes.empty()) {
      const ssize_t written = calls_.Write(file.get(), bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return calls_.Sync(file.get()) == 0 && file.Close();
  };
  if (written_whole()) return fresh;
  unlink(fresh.c_str());
  return {};
}

bool PosixFiles::Replace(const std::string& path, std::string_view bytes) const {
  return ReplaceWith(path, bytes, nullptr, LockHeld::No) == ReplaceOutcome::Replaced;
}

ReplaceOutcome PosixFiles::ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                              const std::function<bool()>& unchanged, LockHeld held) const {
  return ReplaceWith(path, bytes, &unchanged, held);
}

ReplaceOutcome PosixFiles::ReplaceWith(const std::string& path, std::string_view bytes,
                                       const std::function<bool()>* unchanged, LockHeld held) const {
  constexpr ReplaceOutcome kFailed = ReplaceOutcome::Failed;
  if (path.empty()) return kFailed;
  const std::string target = FileNamedBy(path);
  if (target.empty()) return kFailed;
  struct stat info {};
  const bool exists = stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return kFailed;
  if (exists) {
    if (!S_ISREG(info.st_mode) || !IsNoLinkOrTheUsers(path)) return kFailed;
    // A file this user may not write is not replaced, though its folder would allow it.
    OpenFile check(calls_, calls_.Open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0));
    if (!check) return kFailed;
  }
  const std::string fresh = WriteFresh(target, bytes, exists ? &info : nullptr);
  if (fresh.empty()) return kFailed;
  ReplaceOutcome outcome = kFailed;
  const auto rename = [&] {
    if (unchanged != nullptr && !(*unchanged)()) {
      outcome = ReplaceOutcome::Changed;
    } else if (calls_.Rename(fresh.c_str(), target.c_str()) == 0) {
      outcome = ReplaceOutcome::Replaced;
    } else if (errno == ENOENT && unchanged != nullptr) {
      outcome = ReplaceOutcome::Changed;  // a writer of another kind took the new file away
    }
    return outcome == ReplaceOutcome::Replaced;
  };
  if (unchanged != nullptr && held == LockHeld::No) {
    WhileLocked(target, rename);
  } else {
    rename();
  }
  if (outcome != ReplaceOutcome::Replaced) {
    unlink(fresh.c_str());
    return outcome;
  }
  RemoveLeftNewFiles(target);
  OpenFile folder(calls_, calls_.Open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (folder) calls_.Sync(folder.get());
  return outcome;
}

void PosixFiles::RemoveLeftNewFiles(const std::string& target) const {
  const std::string file_name = target.substr(target.rfind('/') + 1);
  for (const std::string& left : LeftNewFiles(target)) {
    const auto process = NewFileProcess(std::string_view(left).substr(left.rfind('/') + 1), file_name);
    // A process that runs may be writing its new file now; one that ended left it.
    const bool ended = process && *process != static_cast<unsigned long>(getpid()) &&
                       (*process > static_cast<unsigned long>(INT32_MAX) ||
                        (kill(static_cast<pid_t>(*process), 0) != 0 && errno == ESRCH));
    if (!process || *process == static_cast<unsigned long>(getpid()) || ended) unlink(left.c_str());
  }
}

std::vector<std::string> PosixFiles::LeftNewFiles(const std::string& path) const {
  if (path.empty()) return {};
  const std::string target = FileNamedBy(path);
  if (target.empty()) return {};
  const std::string folder = FolderOf(target);
  const std::string file_name = target.substr(target.rfind('/') + 1);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (!listing) return {};
  std::vector<std::pair<timespec, std::string>> found;
  while (const dirent* entry = readdir(listing.get())) {
    if (!IsNewFileOf(entry->d_name, file_name)) continue;
    std::string left = PathIn(folder, entry->d_name);
    struct stat info {};
    if (lstat(left.c_str(), &info) == 0 && S_ISREG(info.st_mode)) found.emplace_back(info.st_mtim, std::move(left));
  }
  std::ranges::sort(found, [](const auto& a, const auto& b) {
    return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec : a.first.tv_nsec > b.first.tv_nsec;
  });
  std::vector<std::string> newest_first;
  for (auto& [time, left] : found) newest_first.push_back(std::move(left));
  return newest_first;
}

bool PosixFiles::WhileLocked(const std::string& path, const std::function<bool()>& work) const {
  const std::string target = path.empty() ? std::string() : FileNamedBy(path);
  const UniqueFd folder(target.empty() ? -1 : open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  bool locked = false;
  if (folder) {
    const timespec start = Now();
    for (;;) {
      locked = flock(folder.get(), LOCK_EX | LOCK_NB) == 0;
      if (locked || (errno != EWOULDBLOCK && errno != EINTR) || NanosecondsSince(start) > kLockWaitNanoseconds) break;
      const timespec pause{0, kLockLookNanoseconds};
      nanosleep(&pause, nullptr);
    }
  }
  const bool done = work();
  // Closing the folder ends the lock; unlocking first ends it for a copy that forked.
  if (locked) flock(folder.get(), LOCK_UN);
  return done;
}

bool PosixFiles::IsUsersOwnPlace(const std::string& path) const {
  if (path.empty()) return false;
  const std::string folder = RealPath(FolderOf(path));
  struct stat info {};
  if (folder.empty() || !FolderTakesNewFile(folder) || stat(folder.c_str(), &info) != 0) return false;
  if (!IsWritableByUserAlone(info)) return false;
  if (geteuid() == 0 && IsSystemFolder(folder)) return false;
  return IsNoLinkOrTheUsers(path);
}

bool PosixFiles::OthersMayChange(const std::string& folder) const {
  struct stat info {};
  return !folder.empty() && stat(folder.c_str(), &info) == 0 && !IsWritableByUserAlone(info);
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

bool PosixFiles::IsForeignLink(const std::string& path) const {
  return !path.empty() && !IsNoLinkOrOf(path, [](uid_t owner) { return owner == geteuid() || owner == 0; });
}

std::string PosixFiles::PathIn(std::string_view folder, std::string_view name) const {
  if (folder.empty()) return {};
  std::string path(folder);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace quorvast::posix

namespace quorvast {

namespace {

// Constant, made before the program runs: nothing guards their first use.
constinit const posix::FileCalls kSystemCalls;
constinit const posix::PosixFiles kSystemFiles(kSystemCalls);

}  // namespace

const Files& SystemFiles() { return kSystemFiles; }

}  // namespace quorvast
