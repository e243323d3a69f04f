/*
 * Finds the image file for an icon's name, size and scale by the icon theme rules, and reads the
 * settings texts and bytes that can name the theme. IconFinder::Find goes through the user's theme
 * and its parents, then "hicolor", then the loose files, and stops at the first that gives a path.
 * ThemeNamed and Loose fill two caches at the first need of a theme or a folder, and the stamps
 * kept with them let ForgetChanged drop what is out of date. The parsers above the class keep no
 * state and answer malformed input with nothing or by passing over the part.
 */
#include "command/icon_theme.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "command/applications.h"
#include "text/trim.h"

namespace quorvast {
namespace {

using Group = std::map<std::string, std::string, std::less<>>;

// The groups of an INI-like text, each key's first value; comments and lines that are
// neither a group nor a key are passed over.
std::map<std::string, Group, std::less<>> IniGroups(std::string_view text) {
  // A map's entries stay where they are when others are added, so `group` stays good while the
  // text is read. A group that appears again goes on filling its first entry.
  std::map<std::string, Group, std::less<>> groups;
  Group* group = nullptr;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = TrimSpaces(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line = TrimSpaces(line.substr(0, line.size() - 1));
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      group = &groups[std::string(line.substr(1, line.size() - 2))];
      continue;
    }
    const auto equals = line.find('=');
    if (group == nullptr || equals == std::string_view::npos) continue;
    // emplace leaves a key that is there alone: of "Size=48" and a later "Size=64" in one group,
    // 48 stays. The first '=' parts the line, so a value may hold more of them.
    group->emplace(std::string(TrimSpaces(line.substr(0, equals))), std::string(TrimSpaces(line.substr(equals + 1))));
  }
  return groups;
}

// The parts of a list parted by ',' (index.theme's lists), blanks trimmed, empty
// ones dropped.
std::vector<std::string> ListOf(std::string_view value) {
  // "a, ,b" gives "a" and "b"; an empty value gives an empty list.
  std::vector<std::string> parts;
  while (true) {
    const auto comma = value.find(',');
    const std::string_view part = TrimSpaces(value.substr(0, comma));
    if (!part.empty()) parts.emplace_back(part);
    if (comma == std::string_view::npos) return parts;
    value.remove_prefix(comma + 1);
  }
}

std::optional<int> NumberOf(const Group& group, std::string_view key) {
  const auto found = group.find(key);
  if (found == group.end()) return std::nullopt;
  int number = 0;
  const char* end = found->second.data() + found->second.size();
  const auto [last, error] = std::from_chars(found->second.data(), end, number);
  // The whole value must be the number: "48px" stops before its end and counts as absent, as do a
  // negative number and one above 65536. Callers then fall back to their defaults.
  if (error != std::errc() || last != end || number < 0 || number > 65536) return std::nullopt;
  return number;
}

// A missing or zero Size makes the directory unusable. The other keys have defaults: the least and
// greatest size are Size itself, the threshold is 2, a Scale of 0 becomes 1, and a type that is
// absent or unknown stays Threshold.
std::optional<IconDirectory> DirectoryOf(const std::string& path, const Group& group) {
  const auto size = NumberOf(group, "Size");
  if (!size || *size == 0) return std::nullopt;
  IconDirectory directory;
  directory.path = path;
  directory.size = *size;
  directory.scale = std::max(1, NumberOf(group, "Scale").value_or(1));
  directory.min_size = NumberOf(group, "MinSize").value_or(*size);
  directory.max_size = NumberOf(group, "MaxSize").value_or(*size);
  directory.threshold = NumberOf(group, "Threshold").value_or(2);
  const auto type = group.find("Type");
  if (type != group.end() && type->second == "Fixed") directory.type = IconDirectory::Type::Fixed;
  if (type != group.end() && type->second == "Scalable") directory.type = IconDirectory::Type::Scalable;
  return directory;
}

// Reads four bytes from the most significant down, whichever end they are stored from: 01 00 00 00
// is 1 when little-endian. The caller must have checked that they are there.
std::uint32_t Card32(std::string_view bytes, std::size_t at, bool big_endian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + (big_endian ? i : 3 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

// Rounds up to a multiple of 4: 0 stays 0, 5 becomes 8, and 8 stays 8.
std::size_t Padded(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

// The image extensions the box draws, in the order they are preferred.
constexpr std::string_view kExtensions[] = {".png", ".xpm"};

bool IsDrawnFileName(std::string_view name) {
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](std::string_view extension) { return name.ends_with(extension); });
}

// Adds a '/' unless the folder ends in one; an empty folder gives a path from the root.
std::string Joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(name);
}

}  // namespace

std::optional<IconTheme> ReadIconThemeIndex(std::string_view text) {
  if (text.size() > kMostThemeIndexBytes) return std::nullopt;
  const auto groups = IniGroups(text);
  const auto main = groups.find("Icon Theme");
  if (main == groups.end()) return std::nullopt;
  IconTheme theme;
  // The views point into `groups`, which outlives their use here. A missing key reads as empty and
  // so gives an empty list.
  const auto value = [&](std::string_view key) {
    const auto found = main->second.find(key);
    return found == main->second.end() ? std::string_view() : std::string_view(found->second);
  };
  theme.inherits = ListOf(value("Inherits"));
  std::vector<std::string> paths = ListOf(value("Directories"));
  for (std::string& scaled : ListOf(value("ScaledDirectories"))) {
    // A directory named in both lists is taken once, at its place in the first.
    if (std::find(paths.begin(), paths.end(), scaled) == paths.end()) paths.push_back(std::move(scaled));
  }
  for (const std::string& path : paths) {
    // The limit counts the directories accepted, not the names listed, so names without a usable
    // group do not use it up.
    if (theme.directories.size() == kMostThemeDirectories) break;
    const auto group = groups.find(path);
    // An absolute path or one with ".." could lead out of the theme's folder once it is joined to
    // it.
    if (group == groups.end() || path.starts_with('/') || path.find("..") != std::string::npos) continue;
    if (auto directory = DirectoryOf(path, group->second)) theme.directories.push_back(std::move(*directory));
  }
  return theme;
}

// The scale must be equal, not just the product: 24 at scale 2 does not match a directory of 48 at
// scale 1. With Size 48 and a threshold of 2, the sizes 46 to 50 match.
bool DirectoryMatchesSize(const IconDirectory& directory, int size, int scale) {
  if (directory.scale != scale) return false;
  switch (directory.type) {
    case IconDirectory::Type::Fixed: return directory.size == size;
    case IconDirectory::Type::Scalable: return directory.min_size <= size && size <= directory.max_size;
    case IconDirectory::Type::Threshold:
      return directory.size - directory.threshold <= size && size <= directory.size + directory.threshold;
  }
  return false;
}

// Compares in pixels, so 24 at scale 2 is at distance 0 from a fixed 48 at scale 1, although
// DirectoryMatchesSize says no to it.
int DirectorySizeDistance(const IconDirectory& directory, int size, int scale) {
  const int wanted = size * scale;
  const int each = directory.scale;
  switch (directory.type) {
    case IconDirectory::Type::Fixed: return std::abs(directory.size * each - wanted);
    case IconDirectory::Type::Scalable:
    case IconDirectory::Type::Threshold: {
      const bool scalable = directory.type == IconDirectory::Type::Scalable;
      const int low = scalable ? directory.min_size : directory.size - directory.threshold;
      const int high = scalable ? directory.max_size : directory.size + directory.threshold;
      // The threshold decides whether the size is outside, but the distance is counted from the
      // least or greatest size. For Size 48, threshold 2 and no MinSize, a wanted 32 is below 46
      // and gives 48 - 32 = 16, not 14.
      if (wanted < low * each) return directory.min_size * each - wanted;
      if (wanted > high * each) return wanted - directory.max_size * each;
      return 0;
    }
  }
  return INT_MAX;
}

std::optional<std::string> IniValue(std::string_view text, std::string_view group, std::string_view key) {
  const auto groups = IniGroups(text);
  const auto found = groups.find(group);
  if (found == groups.end()) return std::nullopt;
  const auto value = found->second.find(key);
  if (value == found->second.end()) return std::nullopt;
  // Returned as a copy, since the parsed groups end with this call.
  return value->second;
}

std::optional<std::string> XSettingsString(std::string_view bytes, std::string_view name) {
  // A byte order, three unused, a serial and the count; then each setting: its type,
  // one unused, its name's length (16 bits), the name padded to 4, a serial, and the
  // value: an integer (4), a string (its length, then it padded to 4) or a colour (8).
  if (bytes.size() < 12 || (bytes[0] != 0 && bytes[0] != 1)) return std::nullopt;
  const bool big_endian = bytes[0] == 1;
  const std::uint32_t count = Card32(bytes, 8, big_endian);
  // From here on `at` never passes the end of the bytes, so that size() - at cannot wrap round.
  // Each step forward is checked against what is left first.
  std::size_t at = 12;
  // The count comes from the bytes, but a false one cannot keep the loop going: each setting uses
  // up at least 8 bytes, and the walk ends when they run out.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (bytes.size() - at < 4) return std::nullopt;
    const auto type = static_cast<unsigned char>(bytes[at]);
    const auto high = static_cast<unsigned char>(bytes[at + (big_endian ? 2 : 3)]);
    const auto low = static_cast<unsigned char>(bytes[at + (big_endian ? 3 : 2)]);
    const std::size_t name_length = (std::size_t{high} << 8) | low;
    at += 4;
    if (bytes.size() - at < Padded(name_length) + 4) return std::nullopt;
    const std::string_view setting = bytes.substr(at, name_length);
    // Passes the padded name and the serial after it: a name of 17 bytes takes 20, and the serial
    // 4.
    at += Padded(name_length) + 4;
    switch (type) {
      case 0:
        if (bytes.size() - at < 4) return std::nullopt;
        at += 4;
        break;
      case 1: {
        if (bytes.size() - at < 4) return std::nullopt;
        const std::size_t length = Card32(bytes, at, big_endian);
        at += 4;
        // The bare length is tested as well because Padded can wrap to a small number for a length
        // near the top of a 32-bit size.
        if (length > bytes.size() - at || Padded(length) > bytes.size() - at) return std::nullopt;
        if (setting == name) return std::string(bytes.substr(at, length));
        at += Padded(length);
        break;
      }
      case 2:
        if (bytes.size() - at < 8) return std::nullopt;
        at += 8;
        break;
      // The length of an unknown type's value is not known, so the next setting cannot be found.
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

// The order is the precedence: an earlier folder wins in the search for a theme's index and for
// loose files. A home that is not an absolute path adds no ".icons" folder.
std::vector<std::string> IconBaseFolders(std::string_view data_home, std::string_view data_dirs,
                                         std::string_view home) {
  std::vector<std::string> folders;
  if (home.starts_with('/')) folders.push_back(Joined(home, ".icons"));
  for (std::string& folder : DataFolders(data_home, data_dirs, home, "icons")) folders.push_back(std::move(folder));
  folders.emplace_back("/usr/share/pixmaps");
  return folders;
}

// Keeps a reference to `files`, which must outlive the finder. Nothing is read until the first
// look-up.
IconFinder::IconFinder(const IconFiles& files, std::vector<std::string> base_folders, std::string theme)
    : files_(files), base_folders_(std::move(base_folders)), theme_(std::move(theme)) {}

std::string IconFinder::Find(std::string_view icon, int size, int scale) {
  if (icon.empty()) return {};
  if (icon.starts_with('/')) {
    const std::string path(icon);
    return IsDrawnFileName(path) && files_.IsFile(path) ? path : std::string();
  }
  // A name with a '/' could reach outside the folders searched.
  if (icon.find('/') != std::string_view::npos) return {};
  const std::string name(icon);
  // Shared by both searches, so that "hicolor" is not searched again when the user's theme has
  // already led to it by inheritance.
  std::vector<std::string> seen;
  std::string found = theme_.empty() ? std::string() : FindInTheme(theme_, name, size, scale, seen);
  if (found.empty()) found = FindInTheme("hicolor", name, size, scale, seen);
  if (found.empty()) found = Loose(name);
  return found;
}

// Ends the pointers that ThemeNamed gave for the themes it drops, so it must not run during a
// look-up. A folder that was missing has the stamp 0, and so its appearing counts as a change too.
void IconFinder::ForgetChanged() {
  std::erase_if(themes_, [&](const auto& theme) {
    if (!theme.second) return true;  // perhaps installed since
    return std::any_of(theme.second->stamps.begin(), theme.second->stamps.end(),
                       [&](const auto& folder) { return files_.FolderStamp(folder.first) != folder.second; });
  });
  std::erase_if(loose_, [&](const auto& base) { return files_.FolderStamp(base.first) != base.second.stamp; });
}

// Gives null for a theme that has no usable index in any base folder, and keeps that answer as
// well, so that the next look-up does not read for it again. The pointer holds until ForgetChanged
// drops the theme.
const IconFinder::Theme* IconFinder::ThemeNamed(const std::string& name) {
  if (const auto known = themes_.find(name); known != themes_.end()) return known->second ? &*known->second : nullptr;
  std::optional<Theme> theme;
  // "." would be the base folder itself and ".." the one above it.
  if (name.find('/') == std::string::npos && name != "." && name != "..") {
    for (const std::string& base : base_folders_) {
      const auto text = files_.ReadText(Joined(Joined(base, name), "index.theme"), kMostThemeIndexBytes);
      if (!text) continue;
      if (auto index = ReadIconThemeIndex(*text)) {
        theme.emplace();
        theme->index = std::move(*index);
        // The first usable index describes the theme for all base folders; one that cannot be
        // parsed leaves the turn to the next base folder.
        break;
      }
    }
  }
  if (theme) {
    // Icons are gathered from each base folder that has a folder of this name, whether or not the
    // index came from there. So a folder in the user's home can add icons to a theme installed for
    // the whole system.
    std::vector<std::string> roots;  // the base folders' folders of the theme
    for (const std::string& base : base_folders_) {
      std::string root = Joined(base, name);
      const std::uint64_t stamp = files_.FolderStamp(root);
      theme->stamps.emplace(root, stamp);
      if (stamp != 0) roots.push_back(std::move(root));
    }
    // Directories outside, base folders inside: this makes the order of `folders`, by which LookUp
    // settles ties.
    for (std::size_t i = 0; i < theme->index.directories.size(); ++i) {
      const std::string& directory = theme->index.directories[i].path;
      for (const std::string& root : roots) {
        if (const auto slash = directory.find('/'); slash != std::string::npos) {
          const std::string above = Joined(root, directory.substr(0, slash));
          if (!theme->stamps.contains(above)) theme->stamps.emplace(above, files_.FolderStamp(above));
          // For "48x48/apps" the folder "48x48" is asked about first. When it is missing, nothing
          // below it is asked for, and its kept stamp of 0 shows when it is made.
          if (theme->stamps[above] == 0) continue;
        }
        std::string path = Joined(root, directory);
        // Taken before the names are read, so that a file added between the two shows as a change
        // later rather than being missed.
        const std::uint64_t stamp = files_.FolderStamp(path);
        if (stamp == 0) continue;
        theme->stamps.emplace(path, stamp);
        auto names = files_.FileNames(path);
        // An empty folder has nothing to find, but its stamp is already kept, so an icon put there
        // later is noticed.
        if (!names || names->empty()) continue;
        theme->folders.push_back({i, std::move(path), Names(names->begin(), names->end())});
      }
    }
  }
  const auto& kept = themes_.emplace(name, std::move(theme)).first->second;
  return kept ? &*kept : nullptr;
}

// Goes depth first: a theme, then its first parent with all of that one's parents, then the next
// parent. `seen` grows through the whole search and is never cut back, which ends cycles of
// inheritance.
std::string IconFinder::FindInTheme(const std::string& theme, const std::string& icon, int size, int scale,
                                    std::vector<std::string>& seen) {
  // A theme inherited twice, or inheriting itself, is searched once.
  constexpr std::size_t kMostThemes = 32;
  if (std::find(seen.begin(), seen.end(), theme) != seen.end() || seen.size() == kMostThemes) return {};
  seen.push_back(theme);
  const Theme* found_theme = ThemeNamed(theme);
  if (found_theme == nullptr) return {};
  // LookUp also gives a file of another size, so a theme's own 16 pixel icon is taken before a
  // parent's icon of exactly the wanted size.
  if (std::string found = LookUp(*found_theme, icon, size, scale); !found.empty()) return found;
  for (const std::string& parent : found_theme->index.inherits) {  // the map keeps each theme in its place
    if (std::string found = FindInTheme(parent, icon, size, scale, seen); !found.empty()) return found;
  }
  return {};
}

std::string IconFinder::LookUp(const Theme& theme, const std::string& icon, int size, int scale) {
  std::string closest;
  int closest_distance = INT_MAX;
  // The first pass takes the directories that match the size and returns at the first file found.
  // The second measures the rest; the matching ones need no second look, as the icon was in none
  // of them.
  for (const bool exact : {true, false}) {
    for (const Folder& folder : theme.folders) {
      const IconDirectory& directory = theme.index.directories[folder.directory];
      if (exact != DirectoryMatchesSize(directory, size, scale)) continue;
      const int distance = exact ? 0 : DirectorySizeDistance(directory, size, scale);
      // An equal distance does not replace what was found, so the earlier folder wins. Testing it
      // before the names saves looking in folders that could not win.
      if (!exact && distance >= closest_distance) continue;
      for (const std::string_view extension : kExtensions) {
        const std::string file = icon + std::string(extension);
        if (!folder.names.contains(file)) continue;
        if (exact) return Joined(folder.path, file);
        closest = Joined(folder.path, file);
        closest_distance = distance;
        break;
      }
    }
  }
  return closest;
}

// Lists each base folder when the search first reaches it. A folder that cannot be listed is kept
// with no names, so it is not asked again until its stamp changes.
std::string IconFinder::Loose(const std::string& icon) {
  for (const std::string& base : base_folders_) {
    auto listed = loose_.find(base);
    if (listed == loose_.end()) {
      LooseFolder loose{files_.FolderStamp(base), {}};
      if (const auto names = files_.FileNames(base)) loose.names = Names(names->begin(), names->end());
      listed = loose_.emplace(base, std::move(loose)).first;
    }
    const Names& names = listed->second.names;
    // A name may carry its extension here: "app.png" is taken as it stands, while the search in
    // themes always adds one.
    if (IsDrawnFileName(icon) && names.contains(icon)) return Joined(base, icon);
    // All extensions are tried in one folder before the next, so "app.xpm" in an earlier folder is
    // taken before "app.png" in a later one.
    for (const std::string_view extension : kExtensions) {
      const std::string file = icon + std::string(extension);
      if (names.contains(file)) return Joined(base, file);
    }
  }
  return {};
}

}  // namespace quorvast
