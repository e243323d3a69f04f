// The icon themes' files on POSIX: what the core's IconFinder reads, each folder
// listed once, and where the user's theme is named when no settings manager says.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command/icon_theme.h"
#include "platform/files.h"

namespace quorvast::posix {

class PosixIconFiles final : public IconFiles {
 public:
  explicit PosixIconFiles(const Files& files) : files_(files) {}

  // Through `files`; nothing for a file that is missing, unreadable or larger than
  // `most_bytes`.
  std::optional<std::string> ReadText(const std::string& path, std::size_t most_bytes) const override;
  // Whether the folder of `path` lists its name as anything but a folder. Each folder
  // is listed at its first question (at most kMostListedNames of it), and kept: a
  // theme's folders are asked of again and again.
  bool IsFile(const std::string& path) const override;

  // The folders are listed again at their next question.
  void ForgetListings() { listings_.clear(); }

  static constexpr std::size_t kMostListedNames = 100000;

 private:
  const Files& files_;
  mutable std::map<std::string, std::set<std::string, std::less<>>, std::less<>> listings_;
};

// The icon theme that GTK's settings file names (gtk-icon-theme-name in [Settings] of
// gtk-3.0/settings.ini under $XDG_CONFIG_HOME, else ~/.config); empty when none does.
std::string SettingsFileIconTheme(const Files& files);

// The folders of icons (IconBaseFolders) of this process's environment.
std::vector<std::string> IconBaseFoldersOfEnvironment();

}  // namespace quorvast::posix
