// The desktop's installed applications on Linux: the desktop entries under the
// "applications" folders of the data folders (see ApplicationFolders), read as the
// desktop reads them. Blocking: the box calls these off the window's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/applications.h"

namespace quorvast::posix {

// What the reading takes from the environment, taken on the window's thread.
struct DesktopSetting {
  std::vector<std::string> folders;    // the applications folders, the user's first
  std::vector<std::string> languages;  // LocaleKeys of LC_ALL, else LC_MESSAGES, else LANG
  std::string current_desktops;        // $XDG_CURRENT_DESKTOP
  std::string search_path;             // where a TryExec without a slash is looked for
};

DesktopSetting DesktopSettingOfEnvironment();

// Bounds on what hostile folders can cost: subfolders deep, entries in all.
inline constexpr int kMostFolderDepth = 8;
inline constexpr std::size_t kMostDesktopFiles = 20000;

// A token of the folders' state: the modification times of the folders, their
// subfolders and their entries. Equal tokens: nothing was installed, removed or
// changed between them (as far as the file system's times tell).
std::uint64_t DesktopFoldersStamp(const DesktopSetting& setting);

// The applications of the entries, each desktop-file id once (the first folder's
// entry shadows the rest, even one that hides it); entries that are not files, are
// larger than the reader takes, or are no application to show (see
// ApplicationOfEntry) are passed over, as are links that loop. In the folders' order.
std::vector<Application> ReadDesktopApplications(const DesktopSetting& setting);

// What running a desktop entry starts.
struct DesktopLaunch {
  std::vector<std::string> arguments;  // the program first, as the Exec line gives it
  std::string folder;                  // Path: where it runs; empty for the box's own
  bool terminal = false;               // Terminal=true: in a terminal window
};

// Whether `file` names a desktop entry file by its name ("*.desktop").
bool IsDesktopEntryName(std::string_view file);

// The launch of the application entry in `file`; nothing when it cannot be read or
// is no application entry with something to run.
std::optional<DesktopLaunch> DesktopLaunchOf(const std::string& file, const std::vector<std::string>& languages);

// The arguments as one line for sh, each in single quotes, after a "cd" to `folder`
// when there is one.
std::string ShellLineOf(const DesktopLaunch& launch);

}  // namespace quorvast::posix
