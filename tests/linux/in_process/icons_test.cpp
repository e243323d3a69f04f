// The applications' icons on the real FLTK box: the icon theme's files read as the
// box reads them, the user's theme named by a settings manager or GTK's settings file,
// and the icons drawn beside the names in the list, which keep the text in its place.
#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Select_Browser.H>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>

#include "fltk/list_icons.h"
#include "fltk/match_list_window.h"
#include "posix/files.h"
#include "posix/icon_files.h"
#include "support/box_fixture.h"
#include "support/settings_manager.h"

namespace quorvast::testing_support {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since an ofstream makes no folders, so a test can name a deep
// path in one call. A file already at `path` is replaced.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A PNG of `side` pixels square, all of `rgb`.
std::string SolidPng(int side, std::uint32_t rgb) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < side * side; ++i) {
    // One pixel in the order PNG_FORMAT_RGBA wants: red, green, blue, then full opacity. The casts
    // keep the lowest byte of each shift, so kBlue, 0x0000FF, gives 0, 0, 255, 255.
    pixels.insert(pixels.end(), {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                 static_cast<unsigned char>(rgb), 0xFF});
  }
  // Zeroed as a whole: libpng's simplified interface wants its unused fields and its `opaque`
  // pointer null before the first call.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(side);
  png.height = static_cast<png_uint_32>(side);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer the call only stores the needed size in `size`. The second call fills the
  // buffer and sets `size` to the bytes really written, which is why the string is resized after
  // it. The row stride of 0 means rows that follow each other without gaps.
  EXPECT_NE(png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr), 0);
  std::string bytes(size, '\0');
  EXPECT_NE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  bytes.resize(size);
  return bytes;
}

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

// Four by four pixels, one colour, one character a pixel: "g" stands for the same colour as
// kGreen, which the pixel checks look for.
constexpr char kGreenXpm[] =
    "/* XPM */\n"
    "static char *paint[] = {\n"
    "\"4 4 1 1\",\n"
    "\"g c #00FF00\",\n"
    "\"gggg\",\n\"gggg\",\n\"gggg\",\n\"gggg\"\n"
    "};\n";

// `name` must start with the eight characters of "Picture ", which substr(8) drops: "Picture
// Viewer" runs "recorder --Viewer", so a recorded run tells which entry started it. A name shorter
// than eight characters would throw. `keys` lands in the same group, after Exec.
std::string Entry(const std::string& name, const std::string& keys) {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=recorder --" + name.substr(8) + "\n" + keys;
}

// The system's data folder with applications and icons: theme Mine (the viewer red),
// hicolor (the viewer blue), a loose XPM, and icon files that are no images to draw.
class IconTree {
 public:
  IconTree() {
    const fs::path data = system();
    Write(data / "applications/viewer.desktop", Entry("Picture Viewer", "Icon=viewer\n"));
    // An absolute path to a file outside every theme folder, so this icon does not depend on the
    // theme in use.
    Write(data / "applications/paint.desktop", Entry("Picture Paint", "Icon=" + (root_.path() / "paint.xpm").string()));
    Write(data / "applications/plain.desktop", Entry("Picture Plain", ""));
    Write(data / "applications/junk.desktop", Entry("Picture Junk", "Icon=junk\n"));
    Write(data / "applications/huge.desktop", Entry("Picture Huge", "Icon=huge\n"));
    Write(data / "applications/cut.desktop", Entry("Picture Cut", "Icon=cut\n"));
    Write(data / "applications/vector.desktop", Entry("Picture Vector", "Icon=vector\n"));
    // Both themes declare the same folders, so the same icon name can exist in each and only the
    // choice of theme decides which file is taken.
    const std::string sizes =
        "Directories=48x48/apps,scalable/apps\n[48x48/apps]\nSize=48\nType=Fixed\n"
        "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n";
    // Mine holds nothing but the viewer's icon; the names it lacks lead on to hicolor through
    // Inherits.
    Write(data / "icons/Mine/index.theme", "[Icon Theme]\nName=Mine\nInherits=hicolor\n" + sizes);
    Write(data / "icons/hicolor/index.theme", "[Icon Theme]\nName=Hicolor\n" + sizes);
    Write(data / "icons/Mine/48x48/apps/viewer.png", SolidPng(48, kRed));
    Write(data / "icons/hicolor/48x48/apps/viewer.png", SolidPng(48, kBlue));
    Write(root_.path() / "paint.xpm", kGreenXpm);
    Write(data / "icons/hicolor/48x48/apps/junk.png", "this is no image\n");
    std::string huge = SolidPng(48, kRed);  // its header says 100000 pixels square
    // A PNG starts with an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type, so
    // the width lies at byte 16 and the height at 20, both big-endian: 0x000186A0 is 100000. The
    // length 4 is given because the value starts with a zero byte, which would otherwise end the
    // string at once.
    for (const std::size_t at : {16u, 20u}) huge.replace(at, 4, std::string("\x00\x01\x86\xa0", 4));
    Write(data / "icons/hicolor/48x48/apps/huge.png", huge);
    const std::string whole = SolidPng(48, kRed);
    // Starts as a valid PNG but stops before its end chunk.
    Write(data / "icons/hicolor/48x48/apps/cut.png", whole.substr(0, whole.size() / 2));
    Write(data / "icons/hicolor/scalable/apps/vector.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  }

  fs::path system() const { return root_.path() / "system"; }
  // Not created by the constructor: a test that wants a settings file there writes it, and without
  // one no theme is named by file.
  fs::path config() const { return root_.path() / "config"; }

 private:
  TempFolder root_;
};

TEST(IconFilesTest, KnowsFilesAndReadsWithinABound) {
  const TempFolder root;
  Write(root.path() / "icons/a.png", "png");
  Write(root.path() / "icons/index.theme", "[Icon Theme]\n");
  // A folder with an icon's name: the type must decide, not the ending.
  fs::create_directories(root.path() / "icons/folder.png");
  symlink((root.path() / "icons/a.png").c_str(), (root.path() / "icons/link.png").c_str());
  const posix::PosixIconFiles files(SystemFiles());
  const std::string icons = (root.path() / "icons").string();
  EXPECT_TRUE(files.IsFile(icons + "/a.png"));
  EXPECT_TRUE(files.IsFile(icons + "/link.png")) << "a theme's links to its icons";
  EXPECT_FALSE(files.IsFile(icons + "/folder.png"));
  EXPECT_FALSE(files.IsFile(icons + "/b.png"));
  EXPECT_FALSE(files.IsFile(icons + "/missing/a.png"));
  auto names = files.FileNames(icons);
  ASSERT_TRUE(names);
  // A folder's listing comes in no fixed order, so it is sorted before the comparison.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"a.png", "index.theme", "link.png"})) << "no folders";
  EXPECT_EQ(files.FileNames(icons + "/missing"), std::nullopt);
  EXPECT_EQ(files.FileNames(icons + "/a.png"), std::nullopt);
  EXPECT_EQ(files.ReadText(icons + "/index.theme", 100), "[Icon Theme]\n");
  // The text is 13 bytes long. Beyond the bound the answer is nothing at all, not the first 5
  // bytes.
  EXPECT_EQ(files.ReadText(icons + "/index.theme", 5), std::nullopt) << "larger than the bound";
  EXPECT_EQ(files.ReadText(icons + "/folder.png", 100), std::nullopt);
  EXPECT_EQ(files.ReadText(icons + "/missing.theme", 100), std::nullopt);

  // GTK's settings file, under $XDG_CONFIG_HOME.
  Write(root.path() / "config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Mine\n");
  {
    const ScopedVariable config("XDG_CONFIG_HOME", (root.path() / "config").string());
    EXPECT_EQ(posix::SettingsFileIconTheme(SystemFiles()), "Mine");
  }
  const ScopedVariable config("XDG_CONFIG_HOME", (root.path() / "nothing").string());
  // A missing settings file gives an empty name rather than an error.
  EXPECT_EQ(posix::SettingsFileIconTheme(SystemFiles()), "");
}

TEST(DecodeIconTest, ScalesImagesAndRefusesBrokenOnes) {
  // 48 pixels are scaled down to 20 here, and the XPM's 4 pixels up to 16 below, so both
  // directions are covered.
  const std::unique_ptr<Fl_Image> png = fltk::DecodeIcon(SolidPng(48, kRed), 20);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w(), 20);
  EXPECT_EQ(png->h(), 20);
  const std::unique_ptr<Fl_Image> xpm = fltk::DecodeIcon(kGreenXpm, 16);
  ASSERT_NE(xpm, nullptr);
  EXPECT_EQ(xpm->w(), 16);
  const std::string whole = SolidPng(48, kRed);
  std::string bad_data = whole;
  // Changes one byte and keeps the length and the signature, so the damage shows only when the
  // data itself is checked or unpacked.
  bad_data[bad_data.size() / 2] ^= 0x55;
  for (const std::string& broken : {whole.substr(0, whole.size() / 2), bad_data, std::string("no image")}) {
    EXPECT_EQ(fltk::DecodeIcon(broken, 16), nullptr);
  }
}

class BoxIcons : public BoxTest {
 protected:
  BoxIcons()
      : data_dirs_("XDG_DATA_DIRS", tree_.system().string()),
        config_("XDG_CONFIG_HOME", tree_.config().string()),
        language_("LANG", "C") {}

  const Fl_Select_Browser& list() { return box().match_list().list(); }
  // The list's row of the entry `text`; -1 when it shows none.
  int RowOf(const std::string& text) {
    for (int line = 1; line <= list().size(); ++line) {
      if (text == list().text(line)) return line - 1;
    }
    return -1;
  }
  // True when the list is open with just these entries, in whatever order; the equal sizes rule
  // out extra ones. The texts must differ from each other.
  bool Shows(const std::vector<std::string>& texts) {
    return box().match_list().shown() && list().size() == static_cast<int>(texts.size()) &&
           std::all_of(texts.begin(), texts.end(), [&](const std::string& text) { return RowOf(text) >= 0; });
  }

  // The pixels of the list's row `row`, from the window's left to `width`, on its middle line.
  std::vector<std::uint32_t> RowPixels(int row, int width) {
    // The pixels are read from the screen's window, so pending drawing has to be done first.
    FinishDrawing();
    const int top = Fl::box_dy(list().box());
    // Shares the height inside the border equally among the rows, so the list must have entries.
    // With 7 entries and 140 pixels inside, a row is 20 high and row 2 is read at top + 40 + 10.
    const int height = (list().h() - Fl::box_dh(list().box())) / list().size();
    std::vector<std::uint32_t> pixels;
    const WindowId window = XidOf(box().match_list().window());
    for (int x = 0; x < width; ++x) {
      // `this->` is needed because the loop's `x` hides the fixture's x().
      pixels.push_back(this->x().PixelAt(window, x, top + row * height + height / 2));
    }
    return pixels;
  }

  // Must stay before the variables: members are initialised in the order of their declaration, and
  // two of these take their values from the tree's paths.
  IconTree tree_;
  ScopedVariable data_dirs_;
  ScopedVariable config_;
  ScopedVariable language_;
};

const std::vector<std::string> kPictures = {"Picture Viewer", "Picture Paint", "Picture Plain", "Picture Junk",
                                            "Picture Huge",   "Picture Cut",   "Picture Vector"};

TEST_F(BoxIcons, TheThemesIconShowsBesideItsNameAndEnterRunsIt) {
  Write(tree_.config() / "gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Mine\n");
  Type("pict");
  ASSERT_TRUE(PumpUntil([&] { return Shows(kPictures); }));
  const fltk::FltkMatchList& match_list = box().match_list();
  // Drawn once the window is exposed, and only then are the icons loaded.
  ASSERT_TRUE(PumpUntil([&] { return match_list.IconDrawn(RowOf("Picture Viewer")) != nullptr; }));
  for (const std::string& name : kPictures) {
    const bool drawn = match_list.IconDrawn(RowOf(name)) != nullptr;
    // Plain names no icon, and the files of the other four cannot be drawn, which must leave their
    // entries in the list all the same.
    EXPECT_EQ(drawn, name == "Picture Viewer" || name == "Picture Paint") << name;
  }
  const int row_height = (list().h() - Fl::box_dh(list().box())) / list().size();
  // With rows 20 high and a text size of 14 the column is 20 + 4 = 24 pixels wide.
  const int column = row_height + list().textsize() / 3;  // where every entry's text starts
  const auto Has = [](const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
  };
  // Only the icons' column is read. An exact match of the colour works because the icons are of
  // one solid colour.
  const std::vector<std::uint32_t> viewer = RowPixels(RowOf("Picture Viewer"), column);
  EXPECT_TRUE(Has(viewer, kRed)) << "the user's theme's, not hicolor's";
  EXPECT_FALSE(Has(viewer, kBlue));
  EXPECT_TRUE(Has(RowPixels(RowOf("Picture Paint"), column), kGreen)) << "an XPM at an absolute path";
  for (const char* name : {"Picture Plain", "Picture Junk", "Picture Huge", "Picture Cut", "Picture Vector"}) {
    // Reads on for three text sizes past the column, so that the start of the name is included.
    const std::vector<std::uint32_t> row = RowPixels(RowOf(name), column + 3 * list().textsize());
    ASSERT_GT(row.size(), static_cast<std::size_t>(column));
    // Where an icon would lie, the row's background as just before the text.
    const std::uint32_t background = row[static_cast<std::size_t>(column - 1)];
    // Only the middle half is compared: for a column of 24 pixels, those from 6 up to 17.
    EXPECT_TRUE(std::all_of(row.begin() + column / 4, row.begin() + column * 3 / 4,
                            [&](std::uint32_t pixel) { return pixel == background; }))
        << name << ": nothing drawn in the icons' column";
    EXPECT_TRUE(std::any_of(row.begin() + column, row.end(), [&](std::uint32_t pixel) { return pixel != background; }))
        << name << ": its text after the column";
  }

  // Down to the viewer, and Enter runs it.
  for (int row = 0; row <= RowOf("Picture Viewer"); ++row) input().Keys({"Down"});
  // The first Down reaches the first line, so row 2 takes three presses and ends at value 3. Enter
  // waits for this, or it could act on another line.
  ASSERT_TRUE(PumpUntil([&] { return list().value() == RowOf("Picture Viewer") + 1; }));
  input().Keys({"Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); }));
  ASSERT_TRUE(records().WaitForCount(1));
  EXPECT_EQ(records().Read().front().argv, (std::vector<std::string>{"recorder", "--Viewer"}));
}

TEST_F(BoxIcons, TheSettingsManagersThemeComesBeforeGtksFile) {
  // Names a theme that does not exist, so the red viewer, which only Mine has, can come only from
  // the settings manager's value.
  Write(tree_.config() / "gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=NotThere\n");
  const SettingsManager manager("Net/IconThemeName", "Mine");
  ASSERT_TRUE(manager.running());
  Type("pict v");
  ASSERT_TRUE(PumpUntil([&] {
    return Shows({"Picture Viewer", "Picture Vector"}) &&
           box().match_list().IconDrawn(RowOf("Picture Viewer")) != nullptr;
  }));
  const std::vector<std::uint32_t> viewer = RowPixels(RowOf("Picture Viewer"), list().w());
  EXPECT_NE(std::find(viewer.begin(), viewer.end(), kRed), viewer.end());
}

// Neither a settings file nor a settings manager is set up here, so the blue icon must come from
// hicolor alone.
TEST_F(BoxIcons, WithoutAThemeNamedHicolorsIconShows) {
  Type("pict v");
  ASSERT_TRUE(PumpUntil([&] {
    return Shows({"Picture Viewer", "Picture Vector"}) &&
           box().match_list().IconDrawn(RowOf("Picture Viewer")) != nullptr;
  }));
  const std::vector<std::uint32_t> viewer = RowPixels(RowOf("Picture Viewer"), list().w());
  EXPECT_NE(std::find(viewer.begin(), viewer.end(), kBlue), viewer.end());
  EXPECT_EQ(std::find(viewer.begin(), viewer.end(), kRed), viewer.end());
  // Its only file so far is the SVG, for which no icon is drawn.
  EXPECT_EQ(box().match_list().IconDrawn(RowOf("Picture Vector")), nullptr);

  // An icon installed meanwhile shows at the next opening of the list.
  Write(tree_.system() / "icons/hicolor/48x48/apps/vector.png", SolidPng(48, kGreen));
  input().Keys({"Escape"});
  // Waits for the list to close, so that the checks below can be met only by a new opening.
  ASSERT_TRUE(PumpUntil([&] { return !box().match_list().shown(); }));
  // Deleting the "v" and typing it again brings the same two matches back, now with a PNG for
  // Vector.
  input().Keys({"BackSpace"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text() == "pict "; }));
  Type("v");
  ASSERT_TRUE(PumpUntil([&] {
    return Shows({"Picture Viewer", "Picture Vector"}) &&
           box().match_list().IconDrawn(RowOf("Picture Vector")) != nullptr;
  }));
}

}  // namespace
}  // namespace quorvast::testing_support
