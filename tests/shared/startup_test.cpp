// Start-up and shutdown with a real settings file, on either edition.
#include "shared/startup_test.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "app/startup.h"

namespace quorvast::testing_support {
namespace {

// Binary mode keeps each \r\n as it stands, so comparisons are byte for byte. A file that does not
// exist reads as an empty string, which is what the NoFile row expects to find after start-up.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TEST_P(StartupTest, PlacesAndColoursTheBox) {
  const StartupCase& c = GetParam();
  const auto path = box().settings_file();
  // An empty text creates no file at all, which sets NoFile apart from EmptySection, whose file
  // holds the section line alone.
  if (!c.file.empty()) std::ofstream(path, std::ios::binary) << c.file;
  RestoreWindow(box().screen(), box().settings(), cmdline());
  const TwipSize screen = box().screen().ScreenSize();
  const TwipPoint centred{(screen.width - kCmdLine.window.width) / 2, (screen.height - kCmdLine.window.height) / 2};
  // A row's own place wins and nullopt falls back to the centre. At 96 dpi a pixel is 15 twips, so
  // SavedPosition's 7785, 5475 is expected at pixel 519, 365.
  const ScreenPoint expected = OnScreen(c.placed.value_or(centred));
  EXPECT_TRUE(box().PumpUntil([&] { return box().BoxCorner() == expected; }))
      << box().BoxCorner().x << "," << box().BoxCorner().y << " instead of " << expected.x << "," << expected.y;
  EXPECT_EQ(cmdline().fore_colour(), c.fore);
  EXPECT_EQ(cmdline().back_colour(), c.back);
  EXPECT_EQ(ReadBytes(path), c.file) << "start-up writes nothing";
}

// Unreadable and unreachable positions end differently. 3000000000 is beyond 2147483647, so it
// counts as no number: top alone falls back to the design's and left still applies. 2147483647
// itself is read, but lies off the screen, so the whole position gives way to the centre. Rows
// that name no colours expect the window's default ones.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupTest,
    ::testing::Values(
        StartupCase{"NoFile", "", std::nullopt}, StartupCase{"EmptySection", Ini(""), std::nullopt},
        StartupCase{"EmptyValuesCentre", Ini("top=\r\nleft=\r\nfcolor=\r\nbcolor=\r\n"), std::nullopt},
        StartupCase{"SavedPosition", Ini("top= 5475\r\nleft= 7785\r\n"), TwipPoint{7785, 5475}},
        StartupCase{"TopNotANumberKeepsTheDesignTop", Ini("top=abc\r\nleft= 1500\r\nfcolor=255\r\n"),
                    TwipPoint{1500, kDesignTop}, 255},
        StartupCase{"TopBeyond32Bits", Ini("top=3000000000\r\nleft= 1500\r\n"), TwipPoint{1500, kDesignTop}},
        // Halves of a twip round to the even twip.
        StartupCase{"HalfRoundsDownToEven", Ini("top=7492.5\r\nleft= 1500\r\n"), TwipPoint{1500, 7492}},
        StartupCase{"HalfRoundsUpToEven", Ini("top=7477.5\r\nleft= 1500\r\n"), TwipPoint{1500, 7478}},
        StartupCase{"NegativeHalf", Ini("top=-7.5\r\nleft= 1500\r\n"), TwipPoint{1500, -8}},
        StartupCase{"PartlyOffTheTopLeft", Ini("top=-150\r\nleft=-1500\r\n"), TwipPoint{-1500, -150}},
        StartupCase{"OnNoMonitorIsCentred", Ini("top= 5475\r\nleft=-60000\r\n"), std::nullopt},
        StartupCase{"BelowTheScreenIsCentred", Ini("top= 40000\r\nleft= 1500\r\n"), std::nullopt},
        StartupCase{"LargestTopIsCentred", Ini("top=2147483647\r\nleft= 1500\r\n"), std::nullopt},
        StartupCase{"SmallestLeftIsCentred", Ini("top= 5475\r\nleft=-2147483648\r\n"), std::nullopt},
        StartupCase{"Colours", Ini("fcolor=255\r\nbcolor=16777215\r\n"), std::nullopt, 255, 0xFFFFFF},
        StartupCase{"ColoursThatDoNotConvert", Ini("fcolor=red\r\nbcolor=99999999\r\n"), std::nullopt},
        StartupCase{"QuotedAndSpacedValues", Ini("top = \" 5475 \"\r\nLEFT=  7785  \r\n"), TwipPoint{7785, 5475}}),
    [](const ::testing::TestParamInfo<StartupCase>& param_info) { return std::string(param_info.param.name); });

namespace {

// Every way of closing ends the same way: the position saved, the colours left as they
// are, and one end of the process, which comes from the event loop once the handler
// that asked for it has returned (the box enabled again after the menu's Exit).
class ShutdownTest : public SharedBoxTest, public ::testing::WithParamInterface<WayOfClosing> {
 protected:
  // One entry for each end of the process, so its length shows how often the end came as well as
  // whether the box was enabled then.
  std::vector<bool> box_enabled_at_each_end_;
};

TEST_P(ShutdownTest, SavesThePositionLeavesTheColoursAndEndsFromTheEventLoop) {
  const auto path = box().settings_file();
  // One colour set and one empty, and no position: closing has to keep both colour lines and add
  // the position itself.
  std::ofstream(path, std::ios::binary) << Ini("fcolor=255\r\nbcolor=\r\n");
  // At 96 dpi this is pixel -24, 360 and at 100 dpi, with 14.4 twips to a pixel, -25, 375. With no
  // fraction lost, the saved twips can equal these exactly.
  box().MoveBoxTo({-360, 5400});  // whole pixels at 96 dpi and at 100 dpi
  // Set before Close, as the end has already come by the time the checks below run.
  box().WhenEnding([this] { box_enabled_at_each_end_.push_back(box().BoxIsEnabled()); });
  box().Close(GetParam());
  EXPECT_EQ(box().EndRequests(), 1);
  EXPECT_EQ(box_enabled_at_each_end_, std::vector<bool>{true}) << "the end came inside the menu's command";
  // The new keys follow the existing lines, top before left. A positive number is written after a
  // space and a negative one has its sign there.
  EXPECT_EQ(ReadBytes(path), Ini("fcolor=255\r\nbcolor=\r\ntop= 5400\r\nleft=-360\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ShutdownTest,
                         ::testing::Values(WayOfClosing::CloseRequest, WayOfClosing::SessionEnd, WayOfClosing::ExitWord,
                                           WayOfClosing::ExitCommand),
                         [](const ::testing::TestParamInfo<WayOfClosing>& param_info) {
                           return std::string(NameOf(param_info.param));
                         });

}  // namespace
}  // namespace quorvast::testing_support
