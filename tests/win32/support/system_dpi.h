// The system DPI that the tests run at, and what the windows measure there. Wine runs
// them at 96 dpi, and the suites named *AtTheSystemDpi* once more at 144 dpi, in a
// prefix of their own (tests/win32/with_prefix.sh).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

namespace quorvast::testing_support {

// Two measures in pixels, x and y or width and height, as tests compare and print them.
using Pixels = std::pair<LONG, LONG>;

struct SystemDpiLayout {
  UINT dpi;
  UINT other_dpi;       // a monitor of another DPI, that the windows can be moved to
  int twips_per_pixel;  // the screen's scale
  Pixels box_corner;    // at the design position
  Pixels box_size;
  Pixels text1_size;
  Pixels history_client;
  Pixels list1_corner;  // inside the history window
};

// From the design in twips, halves rounded away from zero.
inline constexpr SystemDpiLayout kSystemDpiLayouts[] = {
    {96, 144, 15, {519, 365}, {254, 23}, {253, 22}, {247, 111}, {8, 8}},
    {144, 96, 10, {779, 548}, {381, 35}, {380, 33}, {371, 167}, {12, 12}},
};

// The system's DPI as the screen's device context gives it, outside the code tested.
inline UINT ScreenDeviceDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// The row of the system's DPI, or of `dpi`; a DPI that has none fails the test.
inline const SystemDpiLayout& LayoutAt(UINT dpi = ScreenDeviceDpi()) {
  for (const SystemDpiLayout& layout : kSystemDpiLayouts) {
    if (layout.dpi == dpi) return layout;
  }
  ADD_FAILURE() << "no expectations for " << dpi << " dpi";
  return kSystemDpiLayouts[0];
}

// Tells `window`, which was at `from`, that it is now on a monitor of `dpi`, leaving
// its top-left where it is.
inline void SendDpiChange(HWND window, UINT from, UINT dpi) {
  // As the system suggests it: the same top-left, the size scaled.
  RECT suggested{};
  GetWindowRect(window, &suggested);
  suggested.right =
      suggested.left + MulDiv(suggested.right - suggested.left, static_cast<int>(dpi), static_cast<int>(from));
  suggested.bottom =
      suggested.top + MulDiv(suggested.bottom - suggested.top, static_cast<int>(dpi), static_cast<int>(from));
  const auto both = static_cast<WPARAM>(MAKELONG(dpi, dpi));
  SendMessageW(window, WM_DPICHANGED, both, reinterpret_cast<LPARAM>(&suggested));
}

inline RECT FrameOf(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return frame;
}

inline Pixels CornerOf(const RECT& rect) { return {rect.left, rect.top}; }
inline Pixels SizeOf(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace quorvast::testing_support
