// The box on screens of other resolutions, and where it opens from the settings.
#include <gtest/gtest.h>

#include <optional>

#include "support/program_session.h"
#include "values/design.h"

namespace quorvast::testing_support {
namespace {

// Checks the size and place of the real box window, as the X server reports them, against values
// worked out from the design's twips. Each case starts a server and a box of its own through
// ProgramSession, waits for the window and compares its geometry. One suite varies the server's
// resolution with no settings written; the other stays at 96 dpi and varies the stored position.
// CentredBox gives the expected place to both.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

struct DpiCase {
  const char* name;
  XServerOptions server;
  int dpi;  // the resolution the box should use
};

// Found by googletest through the argument's namespace, so that a failing case shows its name and
// not a dump of its bytes.
void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }

class ScreenDpi : public testing::TestWithParam<DpiCase> {};

// Where a first run puts the box: centred, in twips, at `dpi`.
ScreenRect CentredBox(int dpi) {
  // The size goes to whole pixels first and back to twips below, so the centring starts from the
  // size the window really has. At 96 dpi a pixel is 15 twips, which makes the screen 19200 twips
  // wide.
  const int width = TwipsToPixels(kCmdLine.window.width, dpi);
  const int height = TwipsToPixels(kCmdLine.window.height, dpi);
  const float left = (PixelsToTwips(kScreenWidth, dpi) - PixelsToTwips(width, dpi)) / 2;
  const float top = (PixelsToTwips(kScreenHeight, dpi) - PixelsToTwips(height, dpi)) / 2;
  return {TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), width, height};
}

TEST_P(ScreenDpi, SizesTheBoxInTwipsAtTheScreensResolution) {
  ProgramSession session(GetParam().server);
  ChildProcess box = session.Start();
  const WindowId window = session.WaitForBox(box);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(session.x().Geometry(window), CentredBox(GetParam().dpi));
}

// A readable Xft resolution wins over the physical one (120 over 96) and is rounded to a whole
// number (191.6 to 192); an unreadable one leaves the physical 144.
INSTANTIATE_TEST_SUITE_P(Resolutions, ScreenDpi,
                         testing::Values(DpiCase{"Physical96", {true, 96, ""}, 96},
                                         DpiCase{"Physical144", {true, 144, ""}, 144},
                                         DpiCase{"XftDpiWins", {true, 96, "120"}, 120},
                                         DpiCase{"FractionalXftDpi", {true, 96, "191.6"}, 192},
                                         DpiCase{"UnreadableXftDpi", {true, 144, "many"}, 144}),
                         [](const testing::TestParamInfo<DpiCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

struct PlaceCase {
  const char* name;
  bool window_manager;  // openbox keeps a window without a frame wholly on the screen
  std::string settings;
  std::optional<TwipPoint> position;  // nothing: centred
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class StoredPosition : public testing::TestWithParam<PlaceCase> {};

TEST_P(StoredPosition, PlacesTheBox) {
  ProgramSession session({GetParam().window_manager, 96, ""});
  // Written before the start, so that the box finds the settings when it opens.
  session.WriteSettings(GetParam().settings);
  ChildProcess box = session.Start();
  const WindowId window = session.WaitForBox(box);
  ASSERT_NE(window, 0u);
  const ScreenRect shown = session.x().Geometry(window);
  const ScreenRect centred = CentredBox(96);
  const auto position = GetParam().position;
  EXPECT_EQ(shown.x, position ? TwipsToPixels(position->left, 96) : centred.x);
  EXPECT_EQ(shown.y, position ? TwipsToPixels(position->top, 96) : centred.y);
}

// At 96 dpi, 1500 and 3000 twips are pixels 100 and 200, and -600 is -40. A bad top costs only the
// top, while a left of 40000, about pixel 2667 on a screen 1280 wide, drops both values and
// centres the box.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredPosition,
    testing::Values(PlaceCase{"Stored", true, "[Cmdline]\r\ntop= 3000\r\nleft= 1500\r\n", TwipPoint{1500, 3000}},
                    PlaceCase{"PartlyOffTheScreen", false, "[Cmdline]\r\ntop= 3000\r\nleft=-600\r\n",
                              TwipPoint{-600, 3000}},
                    PlaceCase{"TopNotANumber", true, "[Cmdline]\r\ntop=abc\r\nleft= 1500\r\n",
                              TwipPoint{1500, kCmdLine.window.top}},
                    PlaceCase{"OffEveryMonitor", true, "[Cmdline]\r\ntop= 3000\r\nleft= 40000\r\n", std::nullopt},
                    PlaceCase{"NoFile", true, "", std::nullopt}),
    [](const testing::TestParamInfo<PlaceCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast::testing_support
