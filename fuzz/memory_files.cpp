/*
 * Keeps whole files as entries of a map from path to bytes, each stamped with a rising write
 * number. Puts and replaces both end in Store, and LeftNewFiles uses the stamps to tell which
 * leftover came last. Replacing works only directly inside the one folder, while reading finds
 * whatever path was stored.
 */
#include "memory_files.h"

#include <algorithm>

namespace quorvast::fuzz {

void MemoryFiles::Store(const std::string& path, std::string_view bytes) const {
  // Storing over an existing path takes a fresh number as well, so a rewritten file counts as the
  // newest.
  files_[path] = File{std::string(bytes), ++writes_};
}

std::string MemoryFiles::BytesOf(const std::string& path) const {
  const auto file = files_.find(path);
  return file == files_.end() ? std::string() : file->second.bytes;
}

FileRead MemoryFiles::Read(const std::string& path) const {
  const auto file = files_.find(path);
  // Put accepts an empty path, so it is turned away here even if an entry exists for it.
  if (path.empty() || file == files_.end()) return {FileRead::Outcome::Missing, {}};
  return {FileRead::Outcome::Read, file->second.bytes};
}

FileRead MemoryFiles::ReadStart(const std::string& path, std::size_t most_bytes) const {
  FileRead read = Read(path);
  // Without the size test, resize would pad a shorter file with NULs.
  if (read.bytes.size() > most_bytes) read.bytes.resize(most_bytes);
  return read;
}

bool MemoryFiles::IsInFolder(const std::string& path) const {
  // With the folder "/program", "/program/a.ini" passes, "/program/" is too short and
  // "/program/x/a.ini" has a further slash.
  return path.size() > folder_.size() + 1 && path.starts_with(folder_ + "/") &&
         path.find('/', folder_.size() + 1) == std::string::npos;
}

bool MemoryFiles::Replace(const std::string& path, std::string_view bytes) const {
  if (!IsInFolder(path)) return false;
  // The list holds copies of the paths, so erasing entries does not disturb the loop.
  for (const std::string& left : LeftNewFiles(path)) files_.erase(left);
  Store(path, bytes);
  return true;
}

ReplaceOutcome MemoryFiles::ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                               const std::function<bool()>& unchanged, LockHeld) const {
  // Asked before anything is touched: on a no, the leftover new files stay as well.
  if (!unchanged()) return ReplaceOutcome::Changed;
  return Replace(path, bytes) ? ReplaceOutcome::Replaced : ReplaceOutcome::Failed;
}

std::vector<std::string> MemoryFiles::LeftNewFiles(const std::string& path) const {
  if (!IsInFolder(path)) return {};
  const std::string_view name = std::string_view(path).substr(folder_.size() + 1);
  std::vector<std::pair<std::uint64_t, std::string>> left;
  for (const auto& [other, file] : files_) {
    if (IsInFolder(other) && IsNewFileOf(std::string_view(other).substr(folder_.size() + 1), name)) {
      left.emplace_back(file.written, other);
    }
  }
  // The map yields paths in alphabetical order; the stamps, no two alike, put the latest first.
  std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> paths;
  for (auto& [written, other] : left) paths.push_back(std::move(other));
  return paths;
}

bool MemoryFiles::WhileLocked(const std::string&, const std::function<bool()>& work) const { return work(); }

std::string MemoryFiles::PathIn(std::string_view folder, std::string_view name) const {
  if (folder.empty()) return {};
  std::string path(folder);
  // "/program" and "/program/" thus give the same path for a name.
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace quorvast::fuzz
