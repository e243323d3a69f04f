// The main window's shape, focus and keys, on the real windows.
#include "support/box_fixture.h"
#include "win32/app_window.h"

namespace quorvast::testing_support {
namespace {

// A client rectangle starts at 0,0, so its right and bottom are also the width and height.
RECT ClientRectOf(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  return rect;
}

RECT RectIn(HWND parent, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // Passing 2 converts the rectangle as two corner points, from screen coordinates to the parent's
  // client area.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

using BoxWindow = BoxTest;

TEST_F(BoxWindow, HasTheDesignShapeAt96Dpi) {
  // The pixel numbers below hold at 96 dpi alone, where 1440 twips to the inch make 15 twips a
  // pixel: 3810 twips are 254 pixels.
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
  // The application's title, which no caption bar draws: what Alt+Tab calls the box.
  wchar_t own_title[64] = L"";
  GetWindowTextW(box().hwnd(), own_title, 64);
  EXPECT_STREQ(own_title, L"Quorvast 1.2");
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
  // The dialog manager sends DM_GETDEFID to learn which button Enter presses, so the hidden button
  // must still be reported as the default one.
  EXPECT_EQ(SendMessageW(box().hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(win32::kCommand1Id, DC_HASDEFID));
}

TEST_F(BoxWindow, FocusIsInTheBoxAndTabKeepsIt) {
  EXPECT_EQ(GetFocus(), box().text1());
  // Tab would move the focus if another control could take it; the test expects it to end up in
  // Text1 again.
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), box().text1());
  Type(L"abc");
  EXPECT_EQ(BoxText(), L"abc") << "typing reaches the box";
}

// The width of `icon`'s image, in pixels; 0 for none.
int IconWidth(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

HICON IconOf(HWND window, WPARAM which) { return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0)); }

// The system's suggestion goes in one step, the controls at the new DPI in it; and
// the icons that Alt+Tab shows follow the DPI.
TEST_F(BoxWindow, FollowsAHigherDpiWhereTheSystemSuggests) {
  ASSERT_TRUE(PumpUntil([&] { return IconOf(box().hwnd(), ICON_SMALL) != nullptr; })) << "set once it has painted";
  EXPECT_EQ(IconWidth(IconOf(box().hwnd(), ICON_BIG)), GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(IconWidth(IconOf(box().hwnd(), ICON_SMALL)), GetSystemMetrics(SM_CXSMICON));
  // A pixel more than the design at 144 dpi (381 by 35) each way: the system's word holds.
  RECT suggested{100, 200, 100 + 382, 200 + 36};
  SendMessageW(box().hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT frame{};
  GetWindowRect(box().hwnd(), &frame);
  EXPECT_TRUE(EqualRect(&frame, &suggested))
      << frame.left << "," << frame.top << " " << frame.right - frame.left << "x" << frame.bottom - frame.top;
  const RECT text = RectIn(box().hwnd(), box().text1());
  EXPECT_EQ(text.right - text.left, 380);  // 3795 twips, 379.5 rounded away from zero
  EXPECT_EQ(text.bottom - text.top, 33);
  EXPECT_GE(RectIn(box().hwnd(), box().command1()).left, 381);
  // Positions stay at the screen's scale, the system DPI's 15 twips a pixel.
  EXPECT_EQ(cmdline_->view().Position().left, static_cast<float>(frame.left * 15));
  EXPECT_EQ(IconWidth(IconOf(box().hwnd(), ICON_BIG)), GetSystemMetrics(SM_CXICON) * 3 / 2);
  EXPECT_EQ(IconWidth(IconOf(box().hwnd(), ICON_SMALL)), GetSystemMetrics(SM_CXSMICON) * 3 / 2);
}

LONG FontHeightOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// A new message font is followed as a new DPI is, by the box and the history window.
TEST_F(BoxWindow, FollowsANewMessageFont) {
  toolkit_.ScriptDialogs();
  Run(L"no-such-program-q7");  // makes the history window
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const NONCLIENTMETRICSW before = metrics;
  metrics.lfMessageFont.lfHeight = before.lfMessageFont.lfHeight * 2;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  for (HWND window : {box().hwnd(), history()->hwnd()}) {
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  }
  const LONG box_height = FontHeightOf(box().text1());
  const LONG list_height = FontHeightOf(history()->list1());
  NONCLIENTMETRICSW restore = before;
  SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof restore, &restore, 0);
  EXPECT_EQ(box_height, before.lfMessageFont.lfHeight * 2);
  EXPECT_EQ(list_height, before.lfMessageFont.lfHeight * 2);
}

// While a dialog of the box's is open, the system-wide key and a second start bring
// that dialog forward: the box, which the dialog disables, takes no typing.
TEST_F(BoxWindow, ActivationWithADialogOpenBringsTheDialogForward) {
  struct Seen {
    HWND foreground = nullptr;
    HWND focus = nullptr;
  };
  std::vector<Seen> seen;
  HWND dialog = nullptr;
  std::thread other([&] {
    for (int i = 0; i < 3000 && dialog == nullptr; ++i) {
      dialog = FindWindowW(L"#32770", L"Quorvast 1.2");
      if (dialog == nullptr) Sleep(20);
    }
    if (dialog == nullptr) return;
    const DWORD thread = GetWindowThreadProcessId(box().hwnd(), nullptr);
    const auto look = [&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      GetGUIThreadInfo(thread, &info);
      seen.push_back({GetForegroundWindow(), info.hwndFocus});
    };
    SendMessageW(box().hwnd(), WM_HOTKEY, 1, 0);  // the system-wide key
    look();
    DWORD_PTR answer = FALSE;
    SendMessageTimeoutW(toolkit_.real().app_window(), win32::kActivateBoxMessage, 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &answer);
    look();
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Run(L"no-such-program-q7");  // the real not-found message box
  other.join();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& each : seen) {
    EXPECT_EQ(each.foreground, dialog);
    EXPECT_NE(each.focus, box().text1()) << "no caret in the box behind the dialog";
  }
}

// A second start finds the running copy by its window's class: a copy of another
// version, whose title says another version, is still found.
TEST_F(BoxWindow, ASecondStartFindsARunningCopyOfAnotherVersion) {
  ASSERT_TRUE(SetWindowTextW(toolkit_.real().app_window(), L"Quorvast 0.9"));
  EXPECT_TRUE(toolkit_.real().ActivateRunningCopy());
  EXPECT_EQ(GetForegroundWindow(), box().hwnd());
}

}  // namespace
}  // namespace quorvast::testing_support
