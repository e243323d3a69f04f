// Start-up and shutdown on the real windows, with a real settings file. The test
// display is one 2560 x 1024 monitor: 38400 x 15360 twips.
#include "app/startup.h"

#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

constexpr int kCentredLeft = 1153;  // (38400 - 3810) / 2 twips
constexpr int kCentredTop = 501;    // (15360 - 345) / 2 = 7507.5 twips, 500.5 pixels
constexpr int kDesignLeft = 519;    // 7785 twips
constexpr int kDesignTop = 365;     // 5475 twips

struct StartupCase {
  const char* name;
  std::string file;  // cmdline.ini as the box finds it; empty for no file
  int left;          // where the box shows, in pixels
  int top;
  Colour fore = kWindowTextColour;
  Colour back = kWindowColour;
};

void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

std::string Ini(std::string_view lines) { return "[Cmdline]\r\n" + std::string(lines); }

class StartupTest : public BoxTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupTest, PlacesAndColoursTheBox) {
  const StartupCase& c = GetParam();
  const auto path = folder_.path() / L"cmdline.ini";
  if (!c.file.empty()) std::ofstream(path, std::ios::binary) << c.file;
  RestoreWindow(toolkit_, settings_, *cmdline_);
  RECT frame{};
  GetWindowRect(box().hwnd(), &frame);
  EXPECT_EQ(frame.left, c.left);
  EXPECT_EQ(frame.top, c.top);
  EXPECT_EQ(cmdline_->fore_colour(), c.fore);
  EXPECT_EQ(cmdline_->back_colour(), c.back);
  EXPECT_EQ(ReadFile(path), c.file) << "start-up writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupTest,
    ::testing::Values(
        StartupCase{"NoFile", "", kCentredLeft, kCentredTop},
        StartupCase{"EmptySection", Ini(""), kCentredLeft, kCentredTop},
        StartupCase{"EmptyValuesCentre", Ini("top=\r\nleft=\r\nfcolor=\r\nbcolor=\r\n"), kCentredLeft, kCentredTop},
        StartupCase{"SavedPosition", Ini("top= 5475\r\nleft= 7785\r\n"), kDesignLeft, kDesignTop},
        StartupCase{"TopNotANumberKeepsTheDesignTop", Ini("top=abc\r\nleft= 1500\r\nfcolor=255\r\n"), 100, kDesignTop,
                    255},
        StartupCase{"LeftBeyond16Bits", Ini("top= 5475\r\nleft= 35000\r\n"), 2333, kDesignTop},
        StartupCase{"TopBeyond32Bits", Ini("top=3000000000\r\nleft= 1500\r\n"), 100, kDesignTop},
        StartupCase{"HalfRoundsDownToEven", Ini("top=7492.5\r\nleft= 1500\r\n"), 100, 499},
        StartupCase{"HalfRoundsUpToEven", Ini("top=7477.5\r\nleft= 1500\r\n"), 100, 499},
        StartupCase{"NegativeHalf", Ini("top=-7.5\r\nleft= 1500\r\n"), 100, -1},
        StartupCase{"PartlyOffTheTopLeft", Ini("top=-150\r\nleft=-1500\r\n"), -100, -10},
        StartupCase{"PartlyOffTheRight", Ini("top= 5475\r\nleft= 36900\r\n"), 2460, kDesignTop},
        StartupCase{"OnNoMonitorIsCentred", Ini("top= 5475\r\nleft=-60000\r\n"), kCentredLeft, kCentredTop},
        StartupCase{"BelowTheScreenIsCentred", Ini("top= 40000\r\nleft= 1500\r\n"), kCentredLeft, kCentredTop},
        StartupCase{"Colours", Ini("fcolor=255\r\nbcolor=16777215\r\n"), kCentredLeft, kCentredTop, 255, 0xFFFFFF},
        StartupCase{"ColoursThatDoNotConvert", Ini("fcolor=red\r\nbcolor=99999999\r\n"), kCentredLeft, kCentredTop},
        StartupCase{"QuotedAndSpacedValues", Ini("top = \" 5475 \"\r\nLEFT=  7785  \r\n"), kDesignLeft, kDesignTop}),
    [](const ::testing::TestParamInfo<StartupCase>& param_info) { return std::string(param_info.param.name); });

enum class WayOfClosing { CloseRequest, SessionEnd, ExitWord };

class ShutdownTest : public BoxTest, public ::testing::WithParamInterface<WayOfClosing> {
 protected:
  void Close(WayOfClosing way) {
    const auto logoff = static_cast<LPARAM>(ENDSESSION_LOGOFF);
    switch (way) {
      case WayOfClosing::CloseRequest: PostMessageW(box().hwnd(), WM_CLOSE, 0, 0); break;
      case WayOfClosing::SessionEnd:
        EXPECT_TRUE(SendMessageW(box().hwnd(), WM_QUERYENDSESSION, 0, logoff)) << "never refuses";
        SendMessageW(box().hwnd(), WM_ENDSESSION, TRUE, logoff);
        break;
      case WayOfClosing::ExitWord: Run(L"exit"); break;
    }
    Pump();
  }
};

TEST_P(ShutdownTest, SavesThePositionAndLeavesTheColours) {
  const auto path = folder_.path() / L"cmdline.ini";
  std::ofstream(path, std::ios::binary) << Ini("fcolor=255\r\nbcolor=\r\n");
  cmdline_->view().MoveTo({-120, 5475});
  Close(GetParam());
  EXPECT_TRUE(toolkit_.ended());
  EXPECT_EQ(ReadFile(path), Ini("fcolor=255\r\nbcolor=\r\ntop= 5475\r\nleft=-120\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ShutdownTest,
                         ::testing::Values(WayOfClosing::CloseRequest, WayOfClosing::SessionEnd,
                                           WayOfClosing::ExitWord));

}  // namespace
}  // namespace quorvast::testing_support
