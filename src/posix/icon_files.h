// The icon themes' files on POSIX: what the core's IconFinder reads, each folder
// listed once, and where the user's theme is named when no settings manager says.
#pragma once

#include <map>
#include <optional>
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
  // Whether a regular file is at `path` (a link followed). Whether its folder is there
  // is kept from the first question about it: a theme names many folders that only
  // some of the icon folders have, and each look-up asks about all of them.
  bool IsFile(const std::string& path) const override;

  // Whether each folder is there is asked again at its next question.
  void ForgetFolders() { folders_.clear(); }

 private:
  const Files& files_;
  mutable std::map<std::string, bool, std::less<>> folders_;
};

// The icon theme that GTK's settings file names (gtk-icon-theme-name in [Settings] of
// gtk-3.0/settings.ini under $XDG_CONFIG_HOME, else ~/.config); empty when none does.
std::string SettingsFileIconTheme(const Files& files);

// The folders of icons (IconBaseFolders) of this process's environment.
std::vector<std::string> IconBaseFoldersOfEnvironment();

}  // namespace quorvast::posix
