// Whole files on POSIX: open, read, write, fsync, rename.
#pragma once

#include <sys/stat.h>

#include "platform/files.h"

namespace quorvast::posix {

// The system calls that reading and replacing a file make, one method each, so that
// a test can make any one of them fail. Each behaves as the call of its name.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int Open(const char* path, int flags, mode_t mode) const;
  virtual ssize_t Read(int fd, void* buffer, size_t size) const;
  virtual ssize_t Write(int fd, const void* data, size_t size) const;
  virtual int Sync(int fd) const;
  virtual int Close(int fd) const;
  virtual int Rename(const char* from, const char* to) const;
};

class PosixFiles final : public Files {
 public:
  explicit constexpr PosixFiles(const FileCalls& calls) : calls_(calls) {}

  // A FIFO or a device in the file's place is Failed, and never waited on.
  FileRead Read(const std::string& path) const override;
  FileRead ReadStart(const std::string& path, std::size_t most_bytes) const override;
  // The folder is flushed after the rename too, so that the rename itself is on the
  // disk; a failure of that last flush is not one of the write.
  bool Replace(const std::string& path, std::string_view bytes) const override;
  ReplaceOutcome ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                    const std::function<bool()>& unchanged, LockHeld held) const override;
  std::vector<std::string> LeftNewFiles(const std::string& path) const override;
  // An flock on the folder that holds the file (a link followed): no lock file is
  // left beside it, and a lock dies with its holder.
  bool WhileLocked(const std::string& path, const std::function<bool()>& work) const override;
  bool IsUsersOwnPlace(const std::string& path) const override;
  bool IsForeignLink(const std::string& path) const override;
  bool OthersMayChange(const std::string& folder) const override;
  std::string PathIn(std::string_view folder, std::string_view name) const override;
  bool FolderTakesNewFile(const std::string& folder) const override;
  // New folders are the user's alone (mode 700).
  bool MakeFolders(const std::string& folder) const override;

 private:
  // Writes `bytes` to a new file beside `target` with the mode and owner of the
  // target's (`info`, when it exists), and flushes it; the new file's path, or empty
  // when any step fails (and nothing is left).
  std::string WriteFresh(const std::string& target, std::string_view bytes, const struct stat* info) const;
  // Replace, and ReplaceIfUnchanged when `unchanged` is given.
  ReplaceOutcome ReplaceWith(const std::string& path, std::string_view bytes, const std::function<bool()>* unchanged,
                             LockHeld held) const;
  // Removes the new files of `target` that this process or one that no longer runs left.
  void RemoveLeftNewFiles(const std::string& target) const;

  const FileCalls& calls_;
};

}  // namespace quorvast::posix
