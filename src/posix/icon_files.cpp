#include "posix/icon_files.h"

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
  FileRead read = files_.ReadStart(path, most_bytes + 1);
  if (read.outcome != FileRead::Outcome::Read || read.bytes.size() > most_bytes) return std::nullopt;
  return std::move(read.bytes);
}

bool PosixIconFiles::IsFile(const std::string& path) const {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return false;
  const std::string_view folder = std::string_view(path).substr(0, slash);
  auto known = folders_.find(folder);
  if (known == folders_.end()) {
    struct stat info {};
    const std::string name = folder.empty() ? "/" : std::string(folder);
    known = folders_.emplace(std::string(folder), stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)).first;
  }
  struct stat info {};
  return known->second && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string SettingsFileIconTheme(const Files& files) {
  std::string config = Environment("XDG_CONFIG_HOME");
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
