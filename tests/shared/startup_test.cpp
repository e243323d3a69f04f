// Start-up and shutdown with a real settings file, on either edition.
#include "shared/startup_test.h"

#include <fstream>
#include <sstream>

#include "app/startup.h"

namespace quorvast::testing_support {
namespace {

// Binary mode keeps each "\r\n" as it is in the file. A file that does not exist gives an empty
// string, the same as an empty file.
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
  // The temporary stream closes the file at the end of this statement, so the whole text is on
  // disk before RestoreWindow reads the settings.
  if (!c.file.empty()) std::ofstream(path, std::ios::binary) << c.file;
  RestoreWindow(box().screen(), box().settings(), cmdline());
  const TwipSize screen = box().screen().ScreenSize();
  const TwipPoint centred{(screen.width - kCmdLine.window.width) / 2, (screen.height - kCmdLine.window.height) / 2};
  // The comparison is made in pixels, so a difference in twips shows only where it moves the
  // corner to another pixel.
  const ScreenPoint expected = OnScreen(c.placed.value_or(centred));
  EXPECT_TRUE(box().PumpUntil([&] { return box().BoxCorner() == expected; }))
      << box().BoxCorner().x << "," << box().BoxCorner().y << " instead of " << expected.x << "," << expected.y;
  EXPECT_EQ(cmdline().fore_colour(), c.fore);
  EXPECT_EQ(cmdline().back_colour(), c.back);
  // In the case without a file both sides are empty, as ReadBytes gives an empty string for a
  // missing file.
  EXPECT_EQ(ReadBytes(path), c.file) << "start-up writes nothing";
}

// The half-twip values are chosen so that the wrong rounding lands on another pixel. At 96 dpi a
// pixel is 15 twips: 7492.5 must become 7492, which is 499.47 and so pixel 499, while 7493 would
// be 499.53 and so pixel 500. A top that does not convert, such as 3000000000, keeps the design
// top and still uses the saved left; 2147483647 does convert, but lies off the screen, so the box
// is centred.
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

class ShutdownTest : public SharedBoxTest, public ::testing::WithParamInterface<WayOfClosing> {};

TEST_P(ShutdownTest, SavesThePositionAndLeavesTheColours) {
  const auto path = box().settings_file();
  // The file has no position yet, so closing must add both keys, and it has an empty bcolor that
  // must survive.
  std::ofstream(path, std::ios::binary) << Ini("fcolor=255\r\nbcolor=\r\n");
  // At 96 dpi these are -24 and 360 pixels, at 100 dpi -25 and 375. No rounding takes part, so the
  // saved twips must equal the ones given here.
  box().MoveBoxTo({-360, 5400});  // whole pixels at 96 dpi and at 100 dpi
  box().Close(GetParam());
  EXPECT_EQ(box().EndRequests(), 1);
  // The new keys follow the existing lines, top before left. A positive number has a space in the
  // place of the sign, hence "top= 5400" beside "left=-360".
  EXPECT_EQ(ReadBytes(path), Ini("fcolor=255\r\nbcolor=\r\ntop= 5400\r\nleft=-360\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ShutdownTest,
                         ::testing::Values(WayOfClosing::CloseRequest, WayOfClosing::SessionEnd,
                                           WayOfClosing::ExitWord));

}  // namespace
}  // namespace quorvast::testing_support
