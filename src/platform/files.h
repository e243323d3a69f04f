// Whole files, as the settings file needs them: read at once, and replaced at once so
// that a crash or a power cut leaves the old file or the new one, never a part of one.
// Paths are UTF-8 text. The build links one implementation: platform/win32 on Windows,
// POSIX in platform/fltk elsewhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvast {

struct FileRead {
  enum class Outcome {
    Read,     // `bytes` holds the whole file
    Missing,  // nothing is there, or its folder is missing
    Failed,   // something is there that cannot be read as a file: a folder, a file
              // without read access or held by another program, a read that failed
  };
  Outcome outcome = Outcome::Missing;
  std::string bytes;
};

class Files {
 public:
  virtual ~Files() = default;

  // The whole file at `path`; a link is followed. An empty path, or one that is no
  // UTF-8 text, names nothing: Missing.
  virtual FileRead Read(const std::string& path) const = 0;
  // As Read, but the first `most_bytes` of the file at most: a file that may be
  // hostile (huge, or growing without end) is read within a bound.
  virtual FileRead ReadStart(const std::string& path, std::size_t most_bytes) const = 0;

  // Puts `bytes` in the place of the file at `path`, creating it when it is missing. A
  // link is followed, and the file it names is replaced. The bytes go to "<path>.new"
  // beside it (a stale one, left by a crash, is replaced), are flushed to the disk, and
  // the new file then takes the old one's place in one step that the system makes
  // atomic; the new file keeps the old one's permissions (POSIX: mode and, where it
  // may, owner; Windows: attributes). A replace that another program refuses for a
  // moment (Windows: a sharing violation or access denied) is tried again for about a
  // second. Returns false, with the old file whole and no new file left behind, when
  // the path names nothing or a folder, the folder is missing or takes no new file,
  // the file is read-only, or any step fails.
  virtual bool Replace(const std::string& path, std::string_view bytes) const = 0;

  // The path of `name` in `folder`, with the system's separator between them (none
  // when `folder` ends with one). Empty when `folder` is empty: a file in an unknown
  // folder is no file at all.
  virtual std::string PathIn(std::string_view folder, std::string_view name) const = 0;

  // Whether this user may make a new file in `folder` now: false for a folder that is
  // missing, read-only, or closed to the user, and for an empty path. Leaves the folder
  // as it was.
  virtual bool FolderTakesNewFile(const std::string& folder) const = 0;

  // Makes `folder`, and the folders above it that are missing, private to the user
  // where the system has such a thing. True when the folder is there afterwards.
  virtual bool MakeFolders(const std::string& folder) const = 0;
};

// The files of the system that the build links. It holds no state.
const Files& SystemFiles();

}  // namespace quorvast
