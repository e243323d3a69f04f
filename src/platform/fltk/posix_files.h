// Whole files on POSIX: open, read, write, fsync, rename.
#pragma once

#include <sys/stat.h>

#include "platform/files.h"

namespace quorvast::fltk {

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
  std::string PathIn(std::string_view folder, std::string_view name) const override;
  bool FolderTakesNewFile(const std::string& folder) const override;
  // New folders are the user's alone (mode 700).
  bool MakeFolders(const std::string& folder) const override;

 private:
  // Writes `bytes` to a fresh `fresh` with the mode and owner of the target's, and
  // flushes it; false when any step fails.
  bool WriteFresh(const std::string& fresh, std::string_view bytes, const struct stat* target) const;

  const FileCalls& calls_;
};

}  // namespace quorvast::fltk
