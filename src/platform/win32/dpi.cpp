/*
 * Converts between twips and pixels at a given DPI and makes the message font for it. DpiOf falls
 * back to SystemDpi, and that to USER_DEFAULT_SCREEN_DPI, so neither returns 0.
 */
#include "platform/win32/dpi.h"

namespace quorvast::win32 {

UINT SystemDpi() {
  const UINT dpi = GetDpiForSystem();
  return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

UINT DpiOf(HWND hwnd) {
  const UINT dpi = hwnd != nullptr ? GetDpiForWindow(hwnd) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

int ToPixels(float twips, UINT dpi) { return TwipsToPixels(twips, static_cast<int>(dpi)); }

float ToTwips(int pixels, UINT dpi) { return PixelsToTwips(pixels, static_cast<int>(dpi)); }

RECT ToPixels(const TwipRect& rect, UINT dpi) {
  const int left = ToPixels(rect.left, dpi);
  const int top = ToPixels(rect.top, dpi);
  // The width is converted by itself and added to the converted left edge, so equal widths stay
  // equal in pixels wherever they start.
  return {left, top, left + ToPixels(rect.width, dpi), top + ToPixels(rect.height, dpi)};
}

HFONT CreateMessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace quorvast::win32
