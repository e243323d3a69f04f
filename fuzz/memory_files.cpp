#include "memory_files.h"

namespace quorvast::fuzz {

std::string MemoryFiles::BytesOf(const std::string& path) const {
  const auto file = files_.find(path);
  return file == files_.end() ? std::string() : file->second;
}

FileRead MemoryFiles::Read(const std::string& path) const {
  const auto file = files_.find(path);
  if (path.empty() || file == files_.end()) return {FileRead::Outcome::Missing, {}};
  return {FileRead::Outcome::Read, file->second};
}

bool MemoryFiles::Replace(const std::string& path, std::string_view bytes) const {
  if (path.empty() || !path.starts_with(folder_ + "/") || path.find('/', folder_.size() + 1) != std::string::npos) {
    return false;
  }
  files_[path] = std::string(bytes);
  return true;
}

std::string MemoryFiles::PathIn(std::string_view folder, std::string_view name) const {
  if (folder.empty()) return {};
  std::string path(folder);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace quorvast::fuzz
