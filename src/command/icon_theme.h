// The icons of the desktop's applications on Linux, as the freedesktop.org icon theme
// rules find them: in the user's theme, the themes it inherits, then "hicolor", then
// the folder of loose pixmaps, in the size nearest to the one asked for. Only the
// images the box can draw count (PNG and XPM): an icon found only as SVG is none.
// Pure: the files are reached through IconFiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvast {

// One folder of a theme's icons, as its index.theme describes it.
struct IconDirectory {
  enum class Type { Fixed, Scalable, Threshold };
  std::string path;  // under the theme's folder: "48x48/apps"
  Type type = Type::Threshold;
  int size = 0;
  int scale = 1;
  int min_size = 0;
  int max_size = 0;
  int threshold = 2;
  bool operator==(const IconDirectory&) const = default;
};

struct IconTheme {
  std::vector<std::string> inherits;
  std::vector<IconDirectory> directories;  // in the index's order
};

// The most of an index.theme's text that is read; a larger one is no theme. Of its
// directories the first kMostThemeDirectories count (a desktop's themes have a few
// hundred): each look-up may ask for the icon in every one of them.
inline constexpr std::size_t kMostThemeIndexBytes = 256 * 1024;
inline constexpr std::size_t kMostThemeDirectories = 1000;

// The group "[Icon Theme]" of an index.theme and the groups of its Directories (and
// ScaledDirectories); a directory without a size is passed over. Nothing for text
// larger than kMostThemeIndexBytes or without that group.
std::optional<IconTheme> ReadIconThemeIndex(std::string_view text);

// Whether icons of `directory` are of `size` at `scale`, and how far their size is
// from it (in pixels, scale taken in), as the icon theme rules weigh them.
bool DirectoryMatchesSize(const IconDirectory& directory, int size, int scale);
int DirectorySizeDistance(const IconDirectory& directory, int size, int scale);

// The value of `key` in the group `group` of an INI-like text ("[Settings]" of GTK's
// settings.ini); nothing when it is not there.
std::optional<std::string> IniValue(std::string_view text, std::string_view group, std::string_view key);

// The string setting `name` of an XSETTINGS manager's property (the _XSETTINGS_SETTINGS
// bytes); nothing when it is not there, is no string, or the bytes are malformed.
std::optional<std::string> XSettingsString(std::string_view bytes, std::string_view name);

// The folders that themes and loose icons lie in, in the order they are searched:
// ~/.icons, "icons" under $XDG_DATA_HOME (else ~/.local/share) and under each folder
// of $XDG_DATA_DIRS (else /usr/local/share:/usr/share), then /usr/share/pixmaps.
std::vector<std::string> IconBaseFolders(std::string_view data_home, std::string_view data_dirs, std::string_view home);

// What the look-up reads: a theme's index, and whether a file is there.
class IconFiles {
 public:
  // The text of the file at `path`, at most `most_bytes` + 1 bytes of it; nothing
  // when it cannot be read.
  virtual std::optional<std::string> ReadText(const std::string& path, std::size_t most_bytes) const = 0;
  virtual bool IsFile(const std::string& path) const = 0;
  // The names in the folder `folder` that are not folders; nothing when there is no
  // folder there.
  virtual std::optional<std::vector<std::string>> FileNames(const std::string& folder) const = 0;
  // A token of the folder's state, which a file made or removed in it changes (its
  // modification time); 0 when there is no folder there.
  virtual std::uint64_t FolderStamp(const std::string& folder) const = 0;

 protected:
  ~IconFiles() = default;
};

// Finds icons in the themes of the base folders. Each theme is read once, at its first
// look-up: its index, and the names in each of its folders that is there (a theme
// names hundreds of folders, most of which are not there, and a look-up may ask of
// all of them); the look-ups then read nothing.
class IconFinder {
 public:
  IconFinder(const IconFiles& files, std::vector<std::string> base_folders, std::string theme);

  // The file of the icon `icon` (a name, or an absolute path) of `size` pixels at
  // `scale`: the one of the user's theme and those it inherits that matches the size,
  // else their nearest; then hicolor's; then a loose one. An absolute path is its own
  // file when it is a PNG or an XPM that is there. Empty when none is found, and for
  // a name that holds a '/' or is empty.
  std::string Find(std::string_view icon, int size, int scale);
  // Forgets what it read of the themes and folders that changed since (an icon or a
  // theme installed or removed), to be read again at their next look-up.
  void ForgetChanged();

 private:
  using Names = std::set<std::string, std::less<>>;
  // A theme's directory under one base folder that is there, and the files in it.
  struct Folder {
    std::size_t directory = 0;  // in the index's directories
    std::string path;
    Names names;
  };
  struct Theme {
    IconTheme index;
    std::vector<Folder> folders;  // each directory's, in the base folders' order
    // The folders that a change to the theme changes, and their stamps when it was read:
    // its folder in each base folder, their subfolders that its directories lie in,
    // and the directories that are there.
    std::map<std::string, std::uint64_t> stamps;
  };
  struct LooseFolder {
    std::uint64_t stamp = 0;
    Names names;
  };

  const Theme* ThemeNamed(const std::string& name);
  std::string FindInTheme(const std::string& theme, const std::string& icon, int size, int scale,
                          std::vector<std::string>& seen);
  std::string LookUp(const Theme& theme, const std::string& icon, int size, int scale);
  std::string Loose(const std::string& icon);

  const IconFiles& files_;
  std::vector<std::string> base_folders_;
  std::string theme_;
  std::map<std::string, std::optional<Theme>> themes_;
  std::map<std::string, LooseFolder> loose_;  // each base folder's files
};

}  // namespace quorvast
