// The main window's shape, focus and keys, on the real windows.
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

RECT ClientRectOf(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  return rect;
}

RECT RectIn(HWND parent, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

using BoxWindow = BoxTest;

TEST_F(BoxWindow, HasTheDesignShapeAt96Dpi) {
  ASSERT_EQ(box().dpi(), 96u);
  RECT frame{};
  GetWindowRect(box().hwnd(), &frame);
  EXPECT_EQ(frame.left, 519);  // 7785 twips
  EXPECT_EQ(frame.top, 365);   // 5475 twips
  EXPECT_EQ(frame.right - frame.left, 254);
  EXPECT_EQ(frame.bottom - frame.top, 23);
  const RECT client = ClientRectOf(box().hwnd());
  EXPECT_EQ(client.right, 254) << "no frame around the box";
  EXPECT_EQ(client.bottom, 23);
  const RECT text = RectIn(box().hwnd(), box().text1());
  EXPECT_EQ(text.left, 0);
  EXPECT_EQ(text.top, 0);
  EXPECT_EQ(text.right - text.left, 253);
  EXPECT_EQ(text.bottom - text.top, 22);
}

TEST_F(BoxWindow, HasNoCaptionFrameOrTaskbarButton) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(box().hwnd(), GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(box().hwnd(), GWL_EXSTYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  EXPECT_EQ(ex_style & WS_EX_APPWINDOW, 0u);
  EXPECT_EQ(GetWindowTextLengthW(box().hwnd()), 0) << "no caption text";
  // Owned by the hidden application window: an owned window gets no taskbar button.
  const HWND owner = GetWindow(box().hwnd(), GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner, toolkit_.real().app_window());
  EXPECT_FALSE(IsWindowVisible(owner));
  wchar_t title[64] = L"";
  GetWindowTextW(owner, title, 64);
  EXPECT_STREQ(title, L"Quorvast 1.2");
  // Nothing of the box acts as a caption to drag it by.
  const RECT frame = [&] {
    RECT r{};
    GetWindowRect(box().hwnd(), &r);
    return r;
  }();
  const LPARAM corner = MAKELPARAM(frame.right - 1, frame.bottom - 1);
  EXPECT_EQ(SendMessageW(box().hwnd(), WM_NCHITTEST, 0, corner), HTCLIENT);
}

TEST_F(BoxWindow, DefaultButtonIsNeverSeen) {
  const RECT client = ClientRectOf(box().hwnd());
  const RECT button = RectIn(box().hwnd(), box().command1());
  EXPECT_GE(button.left, client.right) << "the button lies wholly right of the window";
  EXPECT_FALSE(IsWindowVisible(box().command1()));
  EXPECT_EQ(SendMessageW(box().hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(win32::kCommand1Id, DC_HASDEFID));
}

TEST_F(BoxWindow, FocusIsInTheBoxAndTabKeepsIt) {
  EXPECT_EQ(GetFocus(), box().text1());
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), box().text1());
  Type(L"abc");
  EXPECT_EQ(BoxText(), L"abc") << "typing reaches the box";
}

TEST_F(BoxWindow, FollowsAHigherDpi) {
  RECT suggested{};
  GetWindowRect(box().hwnd(), &suggested);
  SendMessageW(box().hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT frame{};
  GetWindowRect(box().hwnd(), &frame);
  EXPECT_EQ(frame.right - frame.left, 381);  // 3810 twips at 144 dpi
  EXPECT_EQ(frame.bottom - frame.top, 35);
  const RECT text = RectIn(box().hwnd(), box().text1());
  EXPECT_EQ(text.right - text.left, 380);  // 3795 twips, 379.5 rounded away from zero
  EXPECT_EQ(text.bottom - text.top, 33);
  EXPECT_GE(RectIn(box().hwnd(), box().command1()).left, 381);
  // Positions stay at the screen's scale, the system DPI's 15 twips a pixel.
  EXPECT_EQ(cmdline_->view().Position().left, static_cast<float>(frame.left * 15));
}

}  // namespace
}  // namespace quorvast::testing_support
