// Files that live in memory, for fuzz targets that need a settings file thousands of
// times a second: the program's own code reads and writes them through the Files
// interface exactly as it does a real file, from the file's bytes on. There is one
// folder, the user's own, with no links in it; a file is there once it is put or
// replaced. No other copy of the program shares it, so its lock is always had.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace quorvast::fuzz {

class MemoryFiles final : public Files {
 public:
  explicit MemoryFiles(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }

  // Sets the file's bytes, as a person or another program might leave them (a new
  // file of a replace that a crash left behind too).
  void Put(const std::string& path, std::string_view bytes) { Store(path, bytes); }
  // The file's bytes; empty for a missing file.
  std::string BytesOf(const std::string& path) const;

  // Missing for an empty path and for every path no file was put at.
  FileRead Read(const std::string& path) const override;
  FileRead ReadStart(const std::string& path, std::size_t most_bytes) const override;
  // False for an empty path and for a path outside the folder. Removes the new files
  // that were put beside it.
  bool Replace(const std::string& path, std::string_view bytes) const override;
  // As Replace, once `unchanged` says yes.
  ReplaceOutcome ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                    const std::function<bool()>& unchanged, LockHeld held) const override;
  // The new files put beside `path` (IsNewFileOf), the one put last first.
  std::vector<std::string> LeftNewFiles(const std::string& path) const override;
  // Runs `work`: the lock is never held by anyone else.
  bool WhileLocked(const std::string& path, const std::function<bool()>& work) const override;
  // The folder, a slash and the name; empty when the folder is.
  std::string PathIn(std::string_view folder, std::string_view name) const override;
  // True for the folder alone.
  bool FolderTakesNewFile(const std::string& folder) const override { return folder == folder_; }
  // True for a path in the folder.
  bool IsUsersOwnPlace(const std::string& path) const override { return IsInFolder(path); }
  bool IsForeignLink(const std::string&) const override { return false; }
  bool OthersMayChange(const std::string&) const override { return false; }
  bool MakeFolders(const std::string& folder) const override { return folder == folder_; }

 private:
  struct File {
    std::string bytes;
    std::uint64_t written = 0;  // the order of puts and replaces
  };
  bool IsInFolder(const std::string& path) const;
  void Store(const std::string& path, std::string_view bytes) const;

  std::string folder_;
  // Replace is const in the interface, as a file system is no part of the object.
  mutable std::map<std::string, File, std::less<>> files_;
  mutable std::uint64_t writes_ = 0;
};

}  // namespace quorvast::fuzz
