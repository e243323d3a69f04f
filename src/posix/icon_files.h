// The icon themes' files on POSIX: what the core's IconFinder reads, each folder
// listed once, and where the user's theme is named when no settings manager says.
#pragma once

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
  // Whether a regular file is at `path` (a link followed).
  bool IsFile(const std::string& path) const override;
  // At most kMostFileNames of them: a hostile folder costs no more.
  std::optional<std::vector<std::string>> FileNames(const std::string& folder) const override;
  // Its modification time, in nanoseconds.
  std::uint64_t FolderStamp(const std::string& folder) const override;

  static constexpr std::size_t kMostFileNames = 100000;

 private:
  const Files& files_;
};

// The icon theme that GTK's settings file names (gtk-icon-theme-name in [Settings] of
// gtk-3.0/settings.ini under $XDG_CONFIG_HOME, else ~/.config); empty when none does.
std::string SettingsFileIconTheme(const Files& files);

// The folders of icons (IconBaseFolders) of this process's environment.
std::vector<std::string> IconBaseFoldersOfEnvironment();

}  // namespace quorvast::posix
