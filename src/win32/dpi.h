// DPI on every Windows from 7 on. The functions that newer systems have are looked
// up once, at run time, here and nowhere else: the program imports none of them.
// Positions on the screen are converted at the system DPI, one scale for the whole
// desktop; each window lays its sizes out at its own DPI.
#pragma once

#include <windows.h>
// Only for the type of GetDpiForMonitor; the function itself is looked up.
#include <shellscalingapi.h>

#include "values/design.h"
#include "win32/handles.h"

namespace quorvast::win32 {

// Which of the system's DPI functions are looked up: all that it has, or only what
// an older Windows has. The program takes all; tests take less to run the fallbacks.
enum class DpiLookup {
  All,        // Windows 10 1607 on: user32's GetDpiForWindow and the rest, per monitor
  Windows81,  // Windows 8.1: shcore.dll's GetDpiForMonitor, per monitor
  None,       // Windows 7 and 8: the system DPI for every window
};

class DpiSupport {
 public:
  explicit DpiSupport(DpiLookup lookup);
  DpiSupport(const DpiSupport&) = delete;
  DpiSupport& operator=(const DpiSupport&) = delete;

  // The screen's scale, that of positions on the screen: the system DPI.
  UINT SystemDpi() const { return system_dpi_; }
  // The window's own DPI: its monitor's where the system tells it, else the system's.
  UINT DpiOf(HWND hwnd) const;
  // The frame of a window with a client area of `client`, at `dpi`.
  RECT FrameFor(RECT client, DWORD style, DWORD ex_style, UINT dpi) const;
  // The message font of the system at `dpi`, for the windows' controls.
  HFONT CreateMessageFont(UINT dpi) const;

 private:
  UINT(WINAPI* get_dpi_for_window_)(HWND) = nullptr;
  UINT(WINAPI* get_dpi_for_system_)() = nullptr;
  BOOL(WINAPI* adjust_window_rect_ex_for_dpi_)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
  BOOL(WINAPI* system_parameters_info_for_dpi_)(UINT, UINT, void*, UINT, UINT) = nullptr;
  HRESULT(WINAPI* get_dpi_for_monitor_)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*) = nullptr;
  UniqueModule shcore_;  // keeps GetDpiForMonitor loaded
  UINT system_dpi_ = USER_DEFAULT_SCREEN_DPI;
};

RECT ToPixels(const TwipRect& rect, UINT dpi);
int ToPixels(float twips, UINT dpi);
float ToTwips(int pixels, UINT dpi);

}  // namespace quorvast::win32
