/*
 * Answers questions about icon files straight from the file system, and gathers the theme's name
 * and the base folders from the user's settings. Nothing is kept between calls, so each one looks
 * afresh. Failures come back as an empty, false or zero result, without a reason.
 */
#include "posix/icon_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>

#include "posix/home_folder.h"

namespace quorvast::posix {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::optional<std::string> PosixIconFiles::ReadText(const std::string& path, std::size_t most_bytes) const {
  // Asks for one byte too many to tell a full file from an oversized one: with a limit of 10, 10
  // bytes pass and 11 are refused.
  FileRead read = files_.ReadStart(path, most_bytes + 1);
  if (read.outcome != FileRead::Outcome::Read || read.bytes.size() > most_bytes) return std::nullopt;
  return std::move(read.bytes);
}

bool PosixIconFiles::IsFile(const std::string& path) const {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t PosixIconFiles::FolderStamp(const std::string& folder) const {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  const auto stamp =
      static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u + static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
  // 0 already means "no folder", so a folder stamped exactly at the epoch gives 1.
  return stamp == 0 ? 1 : stamp;
}

std::optional<std::vector<std::string>> PosixIconFiles::FileNames(const std::string& folder) const {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) {
    if (names.size() == kMostFileNames) break;
    // The type is the entry's own: a link to a folder stays in, as does an entry whose type the
    // file system does not tell.
    if (entry->d_type != DT_DIR) names.emplace_back(entry->d_name);
  }
  closedir(listing);
  return names;
}

std::string SettingsFileIconTheme(const Files& files) {
  std::string config = Environment("XDG_CONFIG_HOME");
  // A relative path counts as unset.
  if (config.empty() || config.front() != '/') {
    const std::string home = UserHomeFolder();
    if (home.empty()) return {};
    config = home + "/.config";
  }
  const PosixIconFiles icon_files(files);
  const auto text = icon_files.ReadText(config + "/gtk-3.0/settings.ini", kMostThemeIndexBytes);
  if (!text) return {};
  return IniValue(*text, "Settings", "gtk-icon-theme-name").value_or("");
}

std::vector<std::string> IconBaseFoldersOfEnvironment() {
  return IconBaseFolders(Environment("XDG_DATA_HOME"), Environment("XDG_DATA_DIRS"), UserHomeFolder());
}

}  // namespace quorvast::posix
