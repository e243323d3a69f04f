// Positions on the screen are twips at one scale for the whole desktop, the system
// DPI, wherever the box is: one on a monitor of another DPI is saved, restored,
// centred, checked against the monitors and followed by the history window exactly
// as one on the system's own.
#include <cstdlib>
#include <fstream>

#include "app/startup.h"
#include "support/box_fixture.h"
#include "support/system_dpi.h"

namespace quorvast::testing_support {
namespace {

class PositionsAtTheSystemDpi : public BoxTest {
 protected:
  // The box moved to `corner`, then told that it is on a monitor of the other DPI.
  void OnTheOtherMonitorAt(Pixels corner) {
    SetWindowPos(box().hwnd(), nullptr, corner.first, corner.second, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendDpiChange(box().hwnd(), box().dpi(), system_.other_dpi);
    ASSERT_EQ(box().dpi(), system_.other_dpi);
    ASSERT_TRUE(BoxComesTo(corner));
  }
  Pixels BoxCorner() { return CornerOf(FrameOf(box().hwnd())); }
  // Waits for the windowing system to have the box at `corner`.
  ::testing::AssertionResult BoxComesTo(Pixels corner) {
    if (PumpUntil([&] { return BoxCorner() == corner; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the box is at " << ::testing::PrintToString(BoxCorner()) << ", not at "
                                         << ::testing::PrintToString(corner);
  }
  std::filesystem::path settings_file() const { return folder_.path() / L"cmdline.ini"; }
  void WriteSettings(int top, int left) {
    std::ofstream(settings_file(), std::ios::binary) << "[Cmdline]\r\ntop= " << top << "\r\nleft= " << left << "\r\n";
  }
  std::string SavedPosition() {
    SaveWindowPosition(settings_, *cmdline_);
    return ReadFile(settings_file());
  }
  static std::string PositionText(int top, int left) {
    return "[Cmdline]\r\ntop= " + std::to_string(top) + "\r\nleft= " + std::to_string(left) + "\r\n";
  }

  const SystemDpiLayout& system_ = LayoutAt();
};

TEST_F(PositionsAtTheSystemDpi, ASavedPositionComesBackAtTheSamePixel) {
  const LONG right_edge = GetSystemMetrics(SM_CXSCREEN);
  // The second lies towards the right edge, where the other DPI's scale would put the
  // box far from it; wholly on the screen, which a window manager may insist on.
  for (const Pixels& corner : {Pixels{600, 400}, Pixels{right_edge - 400, 400}}) {
    OnTheOtherMonitorAt(corner);
    const int tpp = system_.twips_per_pixel;
    EXPECT_EQ(SavedPosition(), PositionText(corner.second * tpp, corner.first * tpp)) << "exact twips";
    StartAgain();
    EXPECT_TRUE(BoxComesTo(corner));
  }
}

TEST_F(PositionsAtTheSystemDpi, ADpiChangeAndBackLeavesTheSavedPositionAlone) {
  const int tpp = system_.twips_per_pixel;
  const std::string at_design = PositionText(system_.box_corner.second * tpp, system_.box_corner.first * tpp);
  EXPECT_EQ(SavedPosition(), at_design);
  SendDpiChange(box().hwnd(), box().dpi(), system_.other_dpi);
  EXPECT_EQ(SavedPosition(), at_design);
  SendDpiChange(box().hwnd(), box().dpi(), system_.dpi);
  EXPECT_EQ(SavedPosition(), at_design);
}

TEST_F(PositionsAtTheSystemDpi, AStoredPositionPlacesTheBoxByTheScreensScale) {
  OnTheOtherMonitorAt({0, 0});
  const LONG right_edge = GetSystemMetrics(SM_CXSCREEN);
  const int tpp = system_.twips_per_pixel;
  WriteSettings(400 * tpp, (right_edge - 100) * tpp);
  RestoreWindow(toolkit_.real(), settings_, *cmdline_);
  EXPECT_TRUE(BoxComesTo({right_edge - 100, 400}));
}

TEST_F(PositionsAtTheSystemDpi, NoStoredPositionCentresTheBoxOnTheScreen) {
  OnTheOtherMonitorAt({0, 0});
  RestoreWindow(toolkit_.real(), settings_, *cmdline_);
  // The box's centre is the screen's, to half a pixel: twice it, to one pixel.
  const auto centred = [&] {
    const RECT frame = FrameOf(box().hwnd());
    return std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)) <= 1 &&
           std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)) <= 1;
  };
  EXPECT_TRUE(PumpUntil(centred)) << ::testing::PrintToString(CornerOf(FrameOf(box().hwnd())));
}

TEST_F(PositionsAtTheSystemDpi, TheHistoryWindowOpensAtTheBox) {
  OnTheOtherMonitorAt({600, 400});
  cmdline_->history().Show();
  EXPECT_TRUE(PumpUntil([&] {
    return CornerOf(FrameOf(history()->hwnd())) == Pixels{600, 400};
  })) << ::testing::PrintToString(CornerOf(FrameOf(history()->hwnd())));
}

}  // namespace
}  // namespace quorvast::testing_support
