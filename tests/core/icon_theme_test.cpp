/*
 * Checks how an icon is looked up through themes, how the name of the user's theme is read from
 * settings, and which icon files are accepted for decoding. The lookup tests run on a tree of
 * paths held in memory: a finder gets its index texts, file names and folder stamps from that
 * tree, so a test can add files between two lookups and count how often an index was read. The
 * parsers for index files, INI text, XSETTINGS bytes and image headers are called directly on
 * bytes built here. Many of the checks are tables whose rows carry the reason that is printed when
 * a row fails.
 */
#include "command/icon_theme.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "command/icon_image.h"

namespace quorvast {
namespace {

using Strings = std::vector<std::string>;

// The five kinds of directory are told apart by what their groups leave out. 24x24/apps gives
// neither type nor threshold and must come out as Threshold with 2. The size also fills in a
// missing minimum and maximum, so 48x48/apps gets 48 for both, while scalable/apps keeps its own 8
// and 512.
TEST(IconThemeIndexTest, ReadsTheThemeAndItsDirectories) {
  const auto theme = ReadIconThemeIndex(
      "[Icon Theme]\n"
      "Name=Mine\n"
      "Inherits = Parent, hicolor\n"
      "Directories=48x48/apps,scalable/apps,24x24/apps,nosize/apps,../outside\n"
      "ScaledDirectories=24x24@2/apps\n"
      "\n"
      "[48x48/apps]\n"
      "Size=48\n"
      "Type=Fixed\n"
      "[scalable/apps]\n"
      "Size=64\nMinSize=8\nMaxSize=512\nType=Scalable\n"
      "[24x24/apps]\n"
      "Size=24\n"
      "[24x24@2/apps]\n"
      "Size=24\nScale=2\nThreshold=4\n"
      "[nosize/apps]\n"
      "Type=Fixed\n"
      "[../outside]\n"
      "Size=16\n");
  // Ends the test here when nothing was read, because the lines below dereference the optional.
  ASSERT_TRUE(theme);
  // The blanks around the equals sign and after the comma must not become part of the names.
  EXPECT_EQ(theme->inherits, (Strings{"Parent", "hicolor"}));
  using Type = IconDirectory::Type;
  // The order counts: the entry from ScaledDirectories comes after those from Directories. The
  // numbers in a row are size, scale, minimum, maximum and threshold.
  EXPECT_EQ(theme->directories, (std::vector<IconDirectory>{
                                    {"48x48/apps", Type::Fixed, 48, 1, 48, 48, 2},
                                    {"scalable/apps", Type::Scalable, 64, 1, 8, 512, 2},
                                    {"24x24/apps", Type::Threshold, 24, 1, 24, 24, 2},
                                    {"24x24@2/apps", Type::Threshold, 24, 2, 24, 24, 4},
                                }))
      << "a directory without a size, and one out of the theme's folder, are passed over";

  // Both loops run to and including the limit, so the index names one directory too many. Each has
  // a group with a size, which leaves the limit as the one reason to drop it.
  std::string many = "[Icon Theme]\nDirectories=";
  for (std::size_t i = 0; i <= kMostThemeDirectories; ++i) many += std::to_string(i) + ",";
  for (std::size_t i = 0; i <= kMostThemeDirectories; ++i) many += "\n[" + std::to_string(i) + "]\nSize=16";
  // Too many directories shorten the list but do not reject the theme, unlike the two indexes
  // below.
  EXPECT_EQ(ReadIconThemeIndex(many)->directories.size(), kMostThemeDirectories);
  EXPECT_FALSE(ReadIconThemeIndex("[Something Else]\nDirectories=a\n"));
  // The filler alone is as long as an index may be, so the 13 bytes of the group line put the text
  // over the limit.
  EXPECT_FALSE(ReadIconThemeIndex("[Icon Theme]\n" + std::string(kMostThemeIndexBytes, '#')));
  // Unreadable lines before the first group are skipped, and the carriage return must not end up
  // in the name, which would then be "x\r".
  EXPECT_EQ(ReadIconThemeIndex("\x01\x02 junk\n[Icon Theme]\r\nInherits=x\r\n")->inherits, Strings{"x"});
}

// Matching and distance are separate questions. A match needs the same scale, while the distance
// compares pixels, size times scale. So the fixed 48 asked for 24 at scale 2 does not match, yet
// is 48 - 48 = 0 away, and the doubled 24 asked for 24 at scale 1 is 48 - 24 = 24 away.
TEST(IconThemeIndexTest, WeighsSizesAsTheRulesSay) {
  using Type = IconDirectory::Type;
  const IconDirectory fixed{"", Type::Fixed, 48, 1, 48, 48, 2};
  // Here the range decides and not the nominal 64: a request for 300 is 300 - 256 = 44 away, one
  // for 8 is 16 - 8 = 8 away.
  const IconDirectory scalable{"", Type::Scalable, 64, 1, 16, 256, 2};
  // The threshold widens the match but does not shorten the distance. 26 still matches as 24 + 2,
  // whereas 27 does not and is 27 - 24 = 3 away, not 1.
  const IconDirectory threshold{"", Type::Threshold, 24, 1, 24, 24, 2};
  const IconDirectory doubled{"", Type::Fixed, 24, 2, 24, 24, 2};
  const struct {
    // A reference, so the directories above must outlive the table; as locals of the same test
    // they do.
    const IconDirectory& directory;
    int size;
    int scale;
    bool matches;
    int distance;
  } cases[] = {
      {fixed, 48, 1, true, 0},       {fixed, 32, 1, false, 16},   {fixed, 24, 2, false, 0},
      {scalable, 16, 1, true, 0},    {scalable, 256, 1, true, 0}, {scalable, 8, 1, false, 8},
      {scalable, 300, 1, false, 44}, {threshold, 26, 1, true, 0}, {threshold, 27, 1, false, 3},
      {threshold, 20, 1, false, 4},  {doubled, 24, 2, true, 0},   {doubled, 24, 1, false, 24},
      {doubled, 48, 1, false, 0},
  };
  for (const auto& c : cases) {
    // Folds the row into one number for the failure message: the fixed directory asked for 32 at
    // scale 1 shows as 48000 + 320 + 1 = 48321.
    SCOPED_TRACE(c.directory.size * 1000 + c.size * 10 + c.scale);
    EXPECT_EQ(DirectoryMatchesSize(c.directory, c.size, c.scale), c.matches);
    EXPECT_EQ(DirectorySizeDistance(c.directory, c.size, c.scale), c.distance);
  }
}

// A tree of files in memory: the theme indexes' texts, and the icons that are there.
class FixtureTree final : public IconFiles {
 public:
  // Icons are added without a text, since the finder's answers depend on their paths. Adding a
  // path again replaces its text.
  void Add(const std::string& path, std::string text = "") { files_[path] = std::move(text); }
  std::optional<std::string> ReadText(const std::string& path, std::size_t most_bytes) const override {
    // Counted before the lookup, so a read that finds nothing or too much counts as well.
    ++reads_[path];
    const auto found = files_.find(path);
    // A text of exactly most_bytes is still returned; one byte more gives nothing, the same answer
    // as for a file that is absent.
    if (found == files_.end() || found->second.size() > most_bytes) return std::nullopt;
    return found->second;
  }
  bool IsFile(const std::string& path) const override { return files_.contains(path); }
  // Folders are not stored: one exists as soon as some path lies below it. A folder holding
  // nothing but subfolders therefore gives an empty list, and one with no path below it gives
  // nullopt. /sys/icons gives an empty list here, /sys/icons/hicolor/16x16/apps gives mail.png.
  std::optional<std::vector<std::string>> FileNames(const std::string& folder) const override {
    std::optional<std::vector<std::string>> names;
    // The closing slash keeps /pix from also taking in a path such as /pixels/a.png.
    const std::string start = folder + "/";
    for (const auto& [path, text] : files_) {
      if (!path.starts_with(start)) continue;
      if (!names) names.emplace();
      const std::string rest = path.substr(start.size());
      if (rest.find('/') == std::string::npos) names->push_back(rest);
    }
    return names;
  }
  // The stamp is a hash of the names directly in the folder, so it changes when a file is added
  // there but not when a text changes or a file lands in an existing subfolder. The map keeps the
  // names sorted, which makes the stamp the same for the same files whatever the order they were
  // added in.
  std::uint64_t FolderStamp(const std::string& folder) const override {
    const auto names = FileNames(folder);
    if (!names) return 0;
    std::string all;
    // A slash cannot occur in a name, so joining with it keeps "a" and "bc" apart from "ab" and
    // "c".
    for (const std::string& name : *names) all += name + "/";
    // Setting the lowest bit keeps the stamp of an existing folder from being 0, which stands for
    // a missing one.
    return std::hash<std::string>()(all) | 1;
  }
  int reads(const std::string& path) const { return reads_[path]; }

 private:
  std::map<std::string, std::string> files_;
  // Mutable because ReadText is const in the interface and must still count.
  mutable std::map<std::string, int> reads_;
};

// Begins with a key and not with a group, so it has to follow the lines of an [Icon Theme] group
// directly. The groups after it would otherwise claim the Directories key.
constexpr char kSizes[] =
    "Directories=16x16/apps,24x24/apps,48x48/apps,24x24@2/apps\n"
    "[16x16/apps]\nSize=16\nType=Fixed\n"
    "[24x24/apps]\nSize=24\nType=Fixed\n"
    "[48x48/apps]\nSize=48\nType=Fixed\n"
    "[24x24@2/apps]\nSize=24\nScale=2\nType=Fixed\n";

// The user's theme Mine inherits Parent, which inherits Mine again; hicolor's index
// lies in the system's folder, some of its icons in the user's; loose icons in /pix.
class IconFinderTest : public testing::Test {
 protected:
  IconFinderTest() {
    tree_.Add("/home/.icons/Mine/index.theme", std::string("[Icon Theme]\nInherits=Parent\n") + kSizes);
    // Missing has no index in either folder, so the lookup must get past a parent that cannot be
    // read as well as past the loop back to Mine.
    tree_.Add("/sys/icons/Parent/index.theme", std::string("[Icon Theme]\nInherits=Mine,Missing\n") + kSizes);
    tree_.Add("/sys/icons/hicolor/index.theme", std::string("[Icon Theme]\n") + kSizes);
    tree_.Add("/home/.icons/Mine/48x48/apps/editor.png");
    tree_.Add("/sys/icons/Parent/24x24/apps/editor.png");
    tree_.Add("/sys/icons/Parent/24x24/apps/viewer.png");
    tree_.Add("/sys/icons/Mine/16x16/apps/split.xpm");  // Mine's index is in the user's folder
    tree_.Add("/home/.icons/hicolor/48x48/apps/mail.png");
    tree_.Add("/sys/icons/hicolor/16x16/apps/mail.png");
    tree_.Add("/home/.icons/Mine/24x24/apps/drawing.svg");
    tree_.Add("/sys/icons/hicolor/48x48/apps/drawing.png");
    tree_.Add("/home/.icons/Mine/24x24/apps/vector.svg");
    tree_.Add("/home/.icons/Mine/24x24/apps/sharp.png");
    tree_.Add("/home/.icons/Mine/24x24@2/apps/sharp.png");
    tree_.Add("/sys/icons/hicolor/24x24/apps/wide.png");
    tree_.Add("/sys/icons/hicolor/48x48/apps/wide.png");
    tree_.Add("/pix/old.xpm");
    tree_.Add("/pix/named.png");
    tree_.Add("/sys/icons/hicolor/48x48/apps/old.png");
    tree_.Add("/opt/tool/tool.png");
    tree_.Add("/opt/tool/tool.svg");
  }

  // Builds a new finder for each call, so nothing read for one row can help or spoil the next. The
  // base folders are given in order of precedence, the user's first.
  std::string Find(const std::string& theme, const std::string& icon, int size, int scale = 1) {
    IconFinder finder(tree_, {"/home/.icons", "/sys/icons", "/pix"}, theme);
    return finder.Find(icon, size, scale);
  }

  FixtureTree tree_;
};

// The rows pin down the order: the theme itself, its parents, hicolor, then loose files. Within
// one theme an exact match wins, then the smallest distance. "wide" at 30 takes the 24 folder, 6
// away, over the 48 one, 18 away; at 24 with scale 2 it wants 48 pixels, so the 48 folder is 0
// away and the 24 one 24.
TEST_F(IconFinderTest, FindsTheIconAsTheThemeRulesSay) {
  const struct {
    const char* icon;
    int size;
    int scale;
    const char* found;
    const char* why;
  } cases[] = {
      {"editor", 48, 1, "/home/.icons/Mine/48x48/apps/editor.png", "the user's theme at the size"},
      {"editor", 24, 1, "/home/.icons/Mine/48x48/apps/editor.png",
       "the user's theme's nearest size before a parent's exact one"},
      {"viewer", 48, 1, "/sys/icons/Parent/24x24/apps/viewer.png", "inherited"},
      {"split", 16, 1, "/sys/icons/Mine/16x16/apps/split.xpm", "a theme spread over two folders"},
      {"mail", 16, 1, "/sys/icons/hicolor/16x16/apps/mail.png", "hicolor, the size matching"},
      {"mail", 48, 1, "/home/.icons/hicolor/48x48/apps/mail.png", "hicolor in the user's folder"},
      {"drawing", 24, 1, "/sys/icons/hicolor/48x48/apps/drawing.png", "an SVG is no icon: a PNG further on"},
      {"vector", 24, 1, "", "only an SVG"},
      {"sharp", 24, 2, "/home/.icons/Mine/24x24@2/apps/sharp.png", "the scale's own folder"},
      {"sharp", 24, 1, "/home/.icons/Mine/24x24/apps/sharp.png", "not the doubled one at scale 1"},
      {"wide", 24, 2, "/sys/icons/hicolor/48x48/apps/wide.png", "at scale 2 the 48 pixels are nearest"},
      {"wide", 30, 1, "/sys/icons/hicolor/24x24/apps/wide.png", "the nearest size"},
      {"old", 48, 1, "/sys/icons/hicolor/48x48/apps/old.png", "a theme's before a loose one"},
      {"named", 48, 1, "/pix/named.png", "loose, in the pixmaps' folder"},
      {"named.png", 48, 1, "/pix/named.png", "a loose one named with its extension"},
      {"/opt/tool/tool.png", 48, 1, "/opt/tool/tool.png", "an absolute path"},
      {"/opt/tool/tool.svg", 48, 1, "", "an absolute path to an SVG"},
      {"/opt/tool/missing.png", 48, 1, "", "an absolute path to nothing"},
      {"missing", 48, 1, "", "nowhere"},
      {"../Mine/48x48/apps/editor", 48, 1, "", "a name with a slash"},
      {"", 48, 1, "", "no name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find("Mine", c.icon, c.size, c.scale), c.found) << c.icon << " at " << c.size << ": " << c.why;
  }
}

TEST_F(IconFinderTest, WithoutTheUsersThemeHicolorAndTheLooseOnesRemain) {
  EXPECT_EQ(Find("", "mail", 16), "/sys/icons/hicolor/16x16/apps/mail.png");
  EXPECT_EQ(Find("NotInstalled", "mail", 16), "/sys/icons/hicolor/16x16/apps/mail.png");
  // Asked at 16, the theme's 48 pixel icon still comes before the loose /pix/old.xpm: a poor size
  // does not send the lookup on.
  EXPECT_EQ(Find("", "old", 16), "/sys/icons/hicolor/48x48/apps/old.png");
  EXPECT_EQ(Find("", "editor", 48), "") << "the user's theme's own icon, with no such theme";
}

TEST_F(IconFinderTest, ReadsEachThemeOnceEvenInALoop) {
  IconFinder finder(tree_, {"/home/.icons", "/sys/icons", "/pix"}, "Mine");
  // A name found nowhere forces the search through the whole chain, where Mine and Parent inherit
  // each other. It can return only if themes already visited are not entered again.
  EXPECT_EQ(finder.Find("missing", 48, 1), "");
  EXPECT_EQ(finder.Find("viewer", 48, 1), "/sys/icons/Parent/24x24/apps/viewer.png");
  // Still one read after two lookups, so the second was answered from what the first had read.
  EXPECT_EQ(tree_.reads("/sys/icons/Parent/index.theme"), 1);
  EXPECT_EQ(tree_.reads("/home/.icons/Mine/index.theme"), 1);
}

// The finder keeps what it read, even that a theme was absent, until ForgetChanged. The test adds
// an icon to a known folder and then a whole theme, and expects neither to show before that call.
TEST_F(IconFinderTest, FindsWhatWasInstalledSinceOnceTheChangesAreForgotten) {
  IconFinder finder(tree_, {"/home/.icons", "/sys/icons", "/pix"}, "Later");
  EXPECT_EQ(finder.Find("new", 16, 1), "");
  EXPECT_EQ(finder.Find("mail", 16, 1), "/sys/icons/hicolor/16x16/apps/mail.png");
  // Changes the stamp of hicolor's 16x16/apps folder, as its list of names grows from mail.png to
  // mail.png and new.png.
  tree_.Add("/sys/icons/hicolor/16x16/apps/new.png");
  tree_.Add("/home/.icons/Later/index.theme", std::string("[Icon Theme]\nInherits=hicolor\n") + kSizes);
  tree_.Add("/home/.icons/Later/16x16/apps/mail.png");
  EXPECT_EQ(finder.Find("new", 16, 1), "") << "what was read is kept";
  finder.ForgetChanged();
  EXPECT_EQ(finder.Find("new", 16, 1), "/sys/icons/hicolor/16x16/apps/new.png");
  EXPECT_EQ(finder.Find("mail", 16, 1), "/home/.icons/Later/16x16/apps/mail.png") << "a theme installed since";
  // The count is taken after the changes were picked up, so the check below measures just the
  // second ForgetChanged, however many reads came before.
  const int reads = tree_.reads("/sys/icons/hicolor/index.theme");
  finder.ForgetChanged();
  EXPECT_EQ(finder.Find("new", 16, 1), "/sys/icons/hicolor/16x16/apps/new.png");
  EXPECT_EQ(tree_.reads("/sys/icons/hicolor/index.theme"), reads) << "nothing changed: nothing read again";
}

TEST(IconBaseFoldersTest, AreTheUsersThenTheSystemsThenThePixmaps) {
  // The arguments are the user's data folder, the colon-separated system data folders and the home
  // folder. A relative entry is dropped, and the slash ending /b/ is not doubled.
  EXPECT_EQ(IconBaseFolders("/data", "/a:relative:/b/", "/home/me"),
            (Strings{"/home/me/.icons", "/data/icons", "/a/icons", "/b/icons", "/usr/share/pixmaps"}));
  // Empty data folders fall back to .local/share in the home folder and to the two usual system
  // folders.
  EXPECT_EQ(IconBaseFolders("", "", "/home/me"),
            (Strings{"/home/me/.icons", "/home/me/.local/share/icons", "/usr/local/share/icons", "/usr/share/icons",
                     "/usr/share/pixmaps"}));
  // Without a home folder the user's two entries are left out, not built as paths from the root.
  EXPECT_EQ(IconBaseFolders("", "/a", ""), (Strings{"/a/icons", "/usr/share/pixmaps"}));
}

// The same key stands first in another group, so a search that ignored groups would return Wrong.
// The value also ends in a blank that has to be trimmed.
TEST(IniValueTest, FindsTheKeyInItsGroup) {
  constexpr char kSettings[] =
      "[Other]\ngtk-icon-theme-name=Wrong\n"
      "[Settings]\n# a comment\ngtk-theme-name = Adwaita\ngtk-icon-theme-name = Papirus-Dark \n";
  EXPECT_EQ(IniValue(kSettings, "Settings", "gtk-icon-theme-name"), "Papirus-Dark");
  EXPECT_EQ(IniValue(kSettings, "Settings", "gtk-cursor-theme-name"), std::nullopt);
  // A key before the first group belongs to none, so it is not found under Settings.
  EXPECT_EQ(IniValue("gtk-icon-theme-name=NoGroup\n", "Settings", "gtk-icon-theme-name"), std::nullopt);
}

// The XSETTINGS bytes of a manager of either byte order: an integer, a colour and
// two strings.
std::string XSettings(bool big_endian) {
  std::string bytes;
  // Writes two bytes in the chosen order: the name length 17 becomes 00 11 for big endian and 11
  // 00 for little endian, in hex.
  const auto card16 = [&](unsigned value) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  };
  // Puts the four bytes together with the highest first, then reverses them for little endian. The
  // shift must be signed, because the loop ends when it drops below 0.
  const auto card32 = [&](unsigned value) {
    std::string four;
    for (int shift = 24; shift >= 0; shift -= 8) four += static_cast<char>((value >> shift) & 0xFF);
    bytes += big_endian ? four : std::string(four.rbegin(), four.rend());
  };
  const auto padded = [&](const std::string& text) {
    bytes += text;
    // Pads to a multiple of four. The outer remainder matters for lengths that already are one: 12
    // gives (4 - 0) % 4 = 0 and not 4, while 7 gives 1.
    bytes.append((4 - text.size() % 4) % 4, '\0');
  };
  const auto head = [&](char type, const std::string& name) {
    bytes += type;
    bytes += '\0';
    // The length is that of the bare name; a reader has to work out the padding itself.
    card16(static_cast<unsigned>(name.size()));
    padded(name);
    card32(7);  // the serial of its last change
  };
  bytes += big_endian ? '\1' : '\0';
  bytes.append(3, '\0');
  card32(42);
  // Must equal the number of settings written below.
  card32(4);
  head(0, "Xft/DPI");
  card32(98304);
  head(2, "Gtk/Colour");
  bytes.append(8, '\x7f');
  head(1, "Net/ThemeName");
  card32(7);
  padded("Adwaita");
  // Kept last on purpose: a reader gets here only by stepping rightly over an integer of 4 bytes,
  // a colour of 8 and a padded string. Its value needs no padding, so the bytes end with its last
  // letter, which the cutting loop in the test relies on.
  head(1, "Net/IconThemeName");
  card32(12);
  padded("Papirus-Dark");
  return bytes;
}

TEST(XSettingsStringTest, ReadsAStringOfEitherByteOrder) {
  for (const bool big_endian : {false, true}) {
    const std::string bytes = XSettings(big_endian);
    EXPECT_EQ(XSettingsString(bytes, "Net/IconThemeName"), "Papirus-Dark") << big_endian;
    EXPECT_EQ(XSettingsString(bytes, "Net/ThemeName"), "Adwaita");
    EXPECT_EQ(XSettingsString(bytes, "Xft/DPI"), std::nullopt) << "an integer";
    EXPECT_EQ(XSettingsString(bytes, "Net/Missing"), std::nullopt);
    // Tries each shorter length, from 0 to one byte less than the whole. The wanted value ends the
    // bytes, so each cut loses some of it and must give nothing, not a shortened name.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      EXPECT_EQ(XSettingsString(bytes.substr(0, cut), "Net/IconThemeName"), std::nullopt) << cut;
    }
  }
  EXPECT_EQ(XSettingsString("", "Net/IconThemeName"), std::nullopt);
  // A first byte that is neither 0 nor 1 names no byte order, so the numbers after it cannot be
  // read.
  std::string unknown_order = XSettings(false);
  unknown_order[0] = '\2';
  EXPECT_EQ(XSettingsString(unknown_order, "Net/IconThemeName"), std::nullopt);
}

// Builds a PNG's first 33 bytes: 8 of signature, 4 of length, 4 of type, 13 of header data and 4
// of checksum. The 13 are width, height and five single bytes; chunk_length changes the stated
// length but not the data.
std::string PngHeader(unsigned width, unsigned height, unsigned chunk_length = 13) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  const auto card32 = [&](unsigned value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  };
  card32(chunk_length);
  bytes += "IHDR";
  card32(width);
  card32(height);
  // The length is given because the literal holds zero bytes; without it the string would stop
  // after two.
  bytes += std::string("\x08\x06\x00\x00\x00", 5);
  card32(0);  // the checksum, which the decoder checks
  return bytes;
}

// The first string promises 3 columns, 2 rows, 2 colours and 1 character a pixel, so 1 + 2 + 2 = 5
// strings must follow in all. The refused cases below each break one of these numbers or strings.
constexpr char kXpm[] =
    "/* XPM */\n"
    "static char *icon[] = {\n"
    "/* columns rows colours chars-per-pixel */\n"
    "\"3 2 2 1\",\n"
    "\"  c None\",\n"
    "\"x c #FF0000\",\n"
    "\"x x\",\n"
    "\" x \"\n"
    "};\n";

TEST(CheckIconImageTest, TakesOnlyImagesOfASizeToDecode) {
  // What follows the header is not looked at here: neither the trailing text nor the zero checksum
  // makes the check fail.
  const auto png = CheckIconImage(PngHeader(48, 32) + "rest of the file");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->format, IconImage::Format::Png);
  EXPECT_EQ(png->width, 48);
  EXPECT_EQ(png->height, 32);

  const auto xpm = CheckIconImage(kXpm);
  ASSERT_TRUE(xpm);
  EXPECT_EQ(xpm->format, IconImage::Format::Xpm);
  EXPECT_EQ(xpm->width, 3);
  EXPECT_EQ(xpm->height, 2);
  // The comment inside the braces is skipped, while blanks within the quotes are kept, since a
  // blank is a pixel's character here.
  EXPECT_EQ(xpm->xpm_strings, (Strings{"3 2 2 1", "  c None", "x c #FF0000", "x x", " x "}));

  // Replaces the first place where the text occurs. The text must be there: otherwise find gives
  // npos and replace throws. The quotes in the arguments make them match a whole XPM string.
  const auto xpm_with = [](const std::string& from, const std::string& to) {
    std::string text = kXpm;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    // A std::string and not a char pointer, because several rows hold zero bytes. The cut at 20
    // keeps the width, bytes 16 to 19, and loses the height; the too large file is over the limit
    // by its 33 header bytes.
    std::string bytes;
    const char* why;
  } refused[] = {
      {PngHeader(100000, 100000), "huge"},
      {PngHeader(kMostIconSide + 1, 16), "too wide"},
      {PngHeader(16, 0), "no rows"},
      {PngHeader(16, 16, 14), "an IHDR of the wrong length"},
      {PngHeader(16, 16).substr(0, 20), "a header cut short"},
      {PngHeader(16, 16) + std::string(kMostIconFileBytes, '\0'), "a file too large"},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "an SVG"},
      {std::string("\x7f"
                   "ELF\2\1\1\0",
                   8),
       "not an image"},
      {"", "empty"},
      {xpm_with("\"3 2 2 1\"", "\"3 3 2 1\""), "an XPM's rows missing"},
      {xpm_with("\"x x\"", "\"x\""), "an XPM's row too short"},
      {xpm_with("\"3 2 2 1\"", "\"3 2 2 3\""), "three characters a pixel"},
      {xpm_with("\"3 2 2 1\"", "\"3 2 9 1\""), "colours missing"},
      {xpm_with("\"3 2 2 1\"", "\"3 99999 2 1\""), "an XPM too high"},
      {xpm_with("\"3 2 2 1\"", "\"3 2\""), "values missing"},
      {xpm_with("\" x \"\n", "\" x \n"), "a string left open"},
  };
  for (const auto& c : refused) EXPECT_FALSE(CheckIconImage(c.bytes)) << c.why;
}

}  // namespace
}  // namespace quorvast
