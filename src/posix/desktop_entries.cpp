/*
 * Reads desktop entries under the folders of a DesktopSetting, for a list of applications, a stamp
 * of the folders' state or the launch of one entry. The list and the stamp share one walk, so both
 * meet the same files in the same order under the same bounds. The environment is gathered into
 * the setting first; the list and the stamp then work from that copy. A launch reads its file
 * anew, and ShellLineOf turns the result into text for sh.
 */
#include "posix/desktop_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "command/applications.h"
#include "command/desktop_entry.h"
#include "posix/home_folder.h"
#include "posix/launch.h"
#include "posix/unique_fd.h"

namespace quorvast::posix {
namespace {

// Unset and empty come back alike, so callers test for empty alone.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The entry's text; nothing for what is not a regular file of at most the reader's bound.
std::optional<std::string> EntryText(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the process's own. The type and size are then asked of the open
  // descriptor, so they belong to the very file that is read.
  const UniqueFd file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  struct stat info {};
  if (!file || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<std::uint64_t>(info.st_size) > kMostEntryBytes) return std::nullopt;
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(file.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file that shrank after fstat ends the loop early; the zero bytes left over are cut off here.
  // One that grew is read only up to its earlier size.
  text.resize(got);
  return text;
}

// Calls `visit(path, relative path, info)` for every entry of every folder under
// `folder` (links followed, each folder once), and `folder_seen(info)` for each folder.
template <typename Visit, typename FolderSeen>
void Walk(const std::string& folder, const std::string& relative, int depth, std::set<std::pair<dev_t, ino_t>>& seen,
          std::size_t& files, const Visit& visit, const FolderSeen& folder_seen) {
  struct stat info {};
  // The starting folder has depth 0, so with a bound of 8 a folder eight levels down is still read
  // and one nine levels down is not.
  if (depth > kMostFolderDepth || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  if (!seen.insert({info.st_dev, info.st_ino}).second) return;  // a loop of links, or a folder twice
  folder_seen(info);
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  // The names are copied and the listing closed before descending, so the recursion does not hold
  // an open descriptor for each level.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end());  // the same order on every read
  for (const std::string& name : names) {
    // The count is shared by the recursion and by the caller's other folders, so the bound holds
    // for the whole call, not for each folder.
    if (files >= kMostDesktopFiles) return;
    const std::string path = folder + "/" + name;
    const std::string inside = relative.empty() ? name : relative + "/" + name;
    struct stat entry_info {};
    // A link to nothing, or a file removed since the listing, is passed over.
    if (stat(path.c_str(), &entry_info) != 0) continue;
    if (S_ISDIR(entry_info.st_mode)) {
      Walk(path, inside, depth + 1, seen, files, visit, folder_seen);
    } else if (IsDesktopEntryName(name)) {
      ++files;
      visit(path, inside, entry_info);
    }
  }
}

// The result depends on the order of the values, so the stamp relies on Walk's sorted names.
std::uint64_t Mixed(std::uint64_t stamp, std::uint64_t value) {
  // FNV-1a over the value's bytes.
  for (int shift = 0; shift < 64; shift += 8) stamp = (stamp ^ ((value >> shift) & 0xFF)) * 0x100000001B3ull;
  return stamp;
}

// The nanoseconds tell apart two writes within one second; the inode can tell a file renamed into
// place with the same size and time.
std::uint64_t Mixed(std::uint64_t stamp, const struct stat& info) {
  stamp = Mixed(stamp, static_cast<std::uint64_t>(info.st_ino));
  stamp = Mixed(stamp, static_cast<std::uint64_t>(info.st_size));
  stamp = Mixed(stamp, static_cast<std::uint64_t>(info.st_mtim.tv_sec));
  return Mixed(stamp, static_cast<std::uint64_t>(info.st_mtim.tv_nsec));
}

// An entry without TryExec passes. "/opt/a/run" is tested as it stands, while "run" is looked for
// in the search path.
bool TryExecFound(const std::string& try_exec, const std::string& search_path) {
  if (try_exec.empty()) return true;
  if (try_exec.find('/') != std::string::npos) return IsExecutableFile(try_exec);
  return FindOnPath(try_exec, search_path).has_value();
}

}  // namespace

DesktopSetting DesktopSettingOfEnvironment() {
  DesktopSetting setting;
  setting.folders = ApplicationFolders(Environment("XDG_DATA_HOME"), Environment("XDG_DATA_DIRS"), UserHomeFolder());
  std::string locale = Environment("LC_ALL");
  if (locale.empty()) locale = Environment("LC_MESSAGES");
  if (locale.empty()) locale = Environment("LANG");
  setting.languages = LocaleKeys(locale);
  setting.current_desktops = Environment("XDG_CURRENT_DESKTOP");
  setting.search_path = ProgramSearchPath();
  return setting;
}

std::uint64_t DesktopFoldersStamp(const DesktopSetting& setting) {
  std::uint64_t stamp = 0xCBF29CE484222325ull;
  std::set<std::pair<dev_t, ino_t>> seen;
  std::size_t files = 0;
  for (const std::string& folder : setting.folders) {
    // The path goes in even when the folder does not exist, so a changed list or order of folders
    // changes the stamp. std::hash need not give the same value in another run of the program, so
    // compare stamps only within one.
    stamp = Mixed(stamp, std::hash<std::string>{}(folder));
    Walk(
        folder, "", 0, seen, files,
        [&](const std::string&, const std::string&, const struct stat& info) { stamp = Mixed(stamp, info); },
        [&](const struct stat& info) { stamp = Mixed(stamp, info); });
  }
  return stamp;
}

std::vector<Application> ReadDesktopApplications(const DesktopSetting& setting) {
  std::vector<Application> applications;
  std::set<std::string> ids;
  std::set<std::pair<dev_t, ino_t>> seen;
  std::size_t files = 0;
  for (const std::string& folder : setting.folders) {
    Walk(
        folder, "", 0, seen, files,
        [&](const std::string& path, const std::string& relative, const struct stat&) {
          if (!ids.insert(DesktopFileId(relative)).second) return;  // shadowed by the user's, or a folder before
          // The id is taken by now, so an entry that cannot be read still shadows later ones.
          const auto text = EntryText(path);
          if (!text) return;
          const auto entry = ReadDesktopEntry(*text, setting.languages);
          if (!entry) return;
          auto application = ApplicationOfEntry(*entry, path, setting.current_desktops,
                                                TryExecFound(entry->try_exec, setting.search_path));
          // A line with a space would be parted at it when it runs.
          if (application && path.find(' ') == std::string::npos) applications.push_back(std::move(*application));
        },
        [](const struct stat&) {});
  }
  return applications;
}

// The name must have something before the extension: "a.desktop" counts, ".desktop" alone does
// not.
bool IsDesktopEntryName(std::string_view file) {
  constexpr std::string_view kExtension = ".desktop";
  return file.size() > kExtension.size() && file.ends_with(kExtension);
}

std::optional<DesktopLaunch> DesktopLaunchOf(const std::string& file, const std::vector<std::string>& languages) {
  const auto text = EntryText(file);
  if (!text) return std::nullopt;
  const auto entry = ReadDesktopEntry(*text, languages);
  if (!entry || entry->type != "Application") return std::nullopt;
  // In the desktop entry standard these are the values of %i, %c and %k, in this order.
  auto arguments = ExecArguments(entry->exec, {entry->icon, entry->name, file});
  if (!arguments) return std::nullopt;
  return DesktopLaunch{std::move(*arguments), entry->path, entry->terminal};
}

// For the folder "/a b" and the arguments ls and it's, the line is: cd '/a b' && 'ls' 'it'\''s'.
// With && the program does not start when the cd fails.
std::string ShellLineOf(const DesktopLaunch& launch) {
  // Within single quotes sh expands nothing, so only the quote itself needs care: close, an
  // escaped quote, open again.
  const auto Quoted = [](const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  };
  std::string line;
  if (!launch.folder.empty()) line = "cd " + Quoted(launch.folder) + " && ";
  for (std::size_t i = 0; i < launch.arguments.size(); ++i) {
    if (i > 0) line += ' ';
    line += Quoted(launch.arguments[i]);
  }
  return line;
}

}  // namespace quorvast::posix
