// Twips to pixels at a window's own DPI.
#pragma once

#include <windows.h>

#include "windows/design.h"

namespace quorvast::win32 {

UINT DpiOf(HWND hwnd);  // the window's DPI, or the system's for null
UINT SystemDpi();
RECT ToPixels(const TwipRect& rect, UINT dpi);
int ToPixels(float twips, UINT dpi);
float ToTwips(int pixels, UINT dpi);

// The message font of the system at `dpi`, for the windows' controls.
HFONT CreateMessageFont(UINT dpi);

}  // namespace quorvast::win32
