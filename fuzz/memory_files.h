// Files that live in memory, for fuzz targets that need a settings file thousands of
// times a second: the program's own code reads and writes them through the Files
// interface exactly as it does a real file, from the file's bytes on. There is one
// folder; a file is there once it is put or replaced.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace quorvast::fuzz {

class MemoryFiles final : public Files {
 public:
  explicit MemoryFiles(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }

  // Sets the file's bytes, as a person or another program might leave them.
  void Put(const std::string& path, std::string_view bytes) { files_[path] = std::string(bytes); }
  // The file's bytes; empty for a missing file.
  std::string BytesOf(const std::string& path) const;

  // Missing for an empty path and for every path no file was put at.
  FileRead Read(const std::string& path) const override;
  // False for an empty path and for a path outside the folder.
  bool Replace(const std::string& path, std::string_view bytes) const override;
  // The folder, a slash and the name; empty when the folder is.
  std::string PathIn(std::string_view folder, std::string_view name) const override;
  // True for the folder alone.
  bool FolderTakesNewFile(const std::string& folder) const override { return folder == folder_; }
  bool MakeFolders(const std::string& folder) const override { return folder == folder_; }

 private:
  std::string folder_;
  // Replace is const in the interface, as a file system is no part of the object.
  mutable std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace quorvast::fuzz
