// Whole files, as the settings file needs them: read at once, and replaced at once so
// that a crash or a power cut leaves the old file or the new one, never a part of one.
// Paths are UTF-8 text. The build links one implementation: win32 on Windows,
// POSIX in fltk elsewhere.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  bool operator==(const FileRead&) const = default;
};

// Whether the caller of Files::ReplaceIfUnchanged holds the file's lock already.
enum class LockHeld { No, ByCaller };

// What came of a replace that checks first (Files::ReplaceIfUnchanged).
enum class ReplaceOutcome {
  Replaced,
  Changed,  // another writer came first: nothing was replaced; read again and retry
  Failed,   // as Replace's false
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
  // link is followed, and the file it names is replaced (POSIX: only a link of this
  // user's that names a file of this user's). The bytes go to a new file of a name of
  // this write's own beside it (NewFileName), are flushed to the disk, and the new file
  // then takes the old one's place in one step that the system makes atomic (on a FAT
  // volume, Windows deletes and renames: see LeftNewFiles); the new file keeps the old
  // one's permissions (POSIX: mode and, where it may, owner; Windows: attributes). A
  // replace that another program refuses for a moment (Windows: a sharing violation or
  // access denied) is tried again for about a second. After the replace, the new files
  // that this process and processes that no longer run left beside it are removed
  // (see NewFileProcess); another copy's, which may be writing it now, stay. Returns
  // false, with the old file
  // whole and no new file of its own left behind, when the path names nothing or a
  // folder, the folder is missing or takes no new file, the file is read-only, or any
  // step fails.
  virtual bool Replace(const std::string& path, std::string_view bytes) const = 0;

  // As Replace, for writers of a file that check before they replace it: the new file
  // is written and flushed first, and then takes the old one's place only while
  // `unchanged` says that the file is still as the caller read it, both under the
  // file's lock (WhileLocked), which it takes itself unless `held` says that its
  // caller runs in WhileLocked for the file. A slow disk thus holds the lock only for
  // that test and the step, never for the write. Changed, with nothing replaced and no
  // new file of its own left, when `unchanged` says no or a writer of another kind
  // removed this write's new file; Failed where Replace returns false.
  virtual ReplaceOutcome ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                            const std::function<bool()>& unchanged, LockHeld held) const = 0;

  // The new files that replaces of the file at `path` left beside it (a crash, or a
  // volume pulled while the new file took the old one's place), newest first; a link
  // at `path` is followed as Replace follows it. Empty for a path that names nothing.
  virtual std::vector<std::string> LeftNewFiles(const std::string& path) const = 0;

  // Runs `work` while holding the lock of the file at `path` that the other copies of
  // this program take around their writes of it, and returns what `work` returns. A
  // lock that cannot be had within about two seconds (another copy that hangs, a
  // folder or a system without locks) is given up, and `work` runs without it: a
  // writer that waits never hangs the box.
  virtual bool WhileLocked(const std::string& path, const std::function<bool()>& work) const = 0;

  // The path of `name` in `folder`, with the system's separator between them (none
  // when `folder` ends with one). Empty when `folder` is empty: a file in an unknown
  // folder is no file at all.
  virtual std::string PathIn(std::string_view folder, std::string_view name) const = 0;

  // Whether this user may make a new file in `folder` now: false for a folder that is
  // missing, read-only, or closed to the user, and for an empty path. Leaves the folder
  // as it was.
  virtual bool FolderTakesNewFile(const std::string& folder) const = 0;

  // Whether a file at `path` would be this user's alone, so that the program may keep
  // its settings there: its folder takes a new file from the user, no one else may
  // change what the folder holds, and it is none of the system's own folders. POSIX:
  // the folder is the user's and no other may write to it, nor its group unless that
  // is the user's own primary group with no other member; a link at `path`
  // is the user's and names a file of the user's; as root, the folder lies in none of
  // /bin, /boot, /dev, /etc, /lib*, /opt, /proc, /run, /sbin, /srv, /sys, /usr, /var
  // (nor /snap, /nix, /gnu) and is not /, /home, /media, /mnt or /tmp itself.
  // Windows, where a volume may have no owners (a FAT stick): the folder takes a new
  // file and lies in neither Program Files folder nor the Windows folder. False for
  // an empty path.
  virtual bool IsUsersOwnPlace(const std::string& path) const = 0;

  // Whether users other than this one may change what `folder` holds, so that what it
  // keeps of the user's typing would be theirs to read and rewrite. POSIX: another user
  // owns it, others may write to it, or its group may, unless that group is the user's
  // alone (as for the settings' place). Windows: its access list lets Everyone, Authenticated Users
  // or Users make, remove or rewrite the files in it (or the folder itself); false on a
  // volume that keeps no access lists (a FAT stick), for an empty path, and where the
  // folder's security cannot be read.
  virtual bool OthersMayChange(const std::string& folder) const = 0;

  // Whether `path` is a link that someone other than this user and the system (root)
  // made, or one that names such a one's file: a file that is read only as the user's
  // own or the system's. Windows, where a volume may have no owners: false.
  virtual bool IsForeignLink(const std::string& path) const = 0;

  // Makes `folder`, and the folders above it that are missing, private to the user
  // where the system has such a thing. True when the folder is there afterwards.
  virtual bool MakeFolders(const std::string& folder) const = 0;
};

// The name of the new file of a replace of `file_name`, unique to the process `process`
// and its `attempt`: "<file_name>.<process>-<attempt>.new".
inline std::string NewFileName(std::string_view file_name, unsigned long process, unsigned attempt) {
  return std::string(file_name) + "." + std::to_string(process) + "-" + std::to_string(attempt) + ".new";
}

// The process whose replace of `file_name` made the new file `name` (NewFileName's
// form); nothing for any other name, the earlier versions' "<file_name>.new" among them.
inline std::optional<unsigned long> NewFileProcess(std::string_view name, std::string_view file_name) {
  constexpr std::string_view kEnd = ".new";
  if (!name.starts_with(file_name) || !name.ends_with(kEnd)) return std::nullopt;
  std::string_view middle = name.substr(file_name.size(), name.size() - file_name.size() - kEnd.size());
  if (!middle.starts_with('.')) return std::nullopt;
  middle.remove_prefix(1);
  const auto dash = middle.find('-');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1))) {
    return std::nullopt;
  }
  unsigned long long process = 0;
  for (const char digit : middle.substr(0, dash)) process = process * 10 + static_cast<unsigned>(digit - '0');
  if (process > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<unsigned long>(process);
}

// Whether `name` is that of a new file of a replace of `file_name`: NewFileName's, or
// "<file_name>.new" of earlier versions. Letters compare as they stand.
inline bool IsNewFileOf(std::string_view name, std::string_view file_name) {
  constexpr std::string_view kEnd = ".new";
  if (!name.starts_with(file_name) || !name.ends_with(kEnd)) return false;
  const std::string_view middle = name.substr(file_name.size());
  return middle == kEnd || (middle.size() > kEnd.size() + 1 && middle.front() == '.');
}

// The files of the system that the build links. It holds no state.
const Files& SystemFiles();

}  // namespace quorvast
