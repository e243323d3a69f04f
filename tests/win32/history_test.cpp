// The history window's Win32 shape: styles and sizes. Its behaviour on both
// editions is in tests/shared/history_window_test.cpp.
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

using HistoryWindowShape = BoxTest;

// Shows the history window from the box, then reads its caption, styles and sizes back from Win32
// and holds them against the design's fixed numbers.
TEST_F(HistoryWindowShape, HasTheDesignShape) {
  cmdline_->history().Show();
  Pump();
  const HWND window = history()->hwnd();
  wchar_t caption[64] = L"";
  GetWindowTextW(window, caption, 64);
  EXPECT_STREQ(caption, L"CmdLIne History...");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  EXPECT_NE(ex_style & WS_EX_TOOLWINDOW, 0u);
  EXPECT_NE(style & WS_SYSMENU, 0u) << "a close box";
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u) << "fixed, no minimise or maximise";
  RECT client{};
  GetClientRect(window, &client);
  // At 15 twips to a pixel, the scale of 96 DPI, 3705 / 15 is 247 and 1665 / 15 is 111.
  EXPECT_EQ(client.right, 247);   // 3705 twips
  EXPECT_EQ(client.bottom, 111);  // 1665 twips
  RECT list{};
  GetWindowRect(history()->list1(), &list);
  // With no source window the rectangle counts as screen coordinates; its two corners move as 2
  // points into the client area, so that the margins below can be taken against the client
  // rectangle.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
  EXPECT_EQ(list.left, 8);
  EXPECT_EQ(list.top, 8);
  EXPECT_EQ(client.right - list.right, 6) << "90 twips on the right";
  EXPECT_EQ(client.bottom - list.bottom, 8);
  const auto list_style = static_cast<DWORD>(GetWindowLongPtrW(history()->list1(), GWL_STYLE));
  EXPECT_EQ(list_style & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL), 0u) << "unsorted, single selection";
}

}  // namespace
}  // namespace quorvast::testing_support
