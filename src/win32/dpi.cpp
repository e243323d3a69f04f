#include "win32/dpi.h"

#include "win32/system_library.h"

namespace quorvast::win32 {
namespace {

// A function of `module` by name, or null where the module or the function is missing.
template <typename Function>
void LookUp(HMODULE module, const char* name, Function& function) {
  function = FunctionOf<Function>(module, name);
}

// The DPI of the screen's device context: the system DPI on every version.
UINT ScreenDeviceDpi() {
  const UniqueScreenDc screen(GetDC(nullptr));
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

DpiSupport::DpiSupport(DpiLookup lookup) {
  if (lookup == DpiLookup::All) {
    // Loaded already: the program links user32.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    LookUp(user32, "GetDpiForWindow", get_dpi_for_window_);
    LookUp(user32, "GetDpiForSystem", get_dpi_for_system_);
    LookUp(user32, "AdjustWindowRectExForDpi", adjust_window_rect_ex_for_dpi_);
    LookUp(user32, "SystemParametersInfoForDpi", system_parameters_info_for_dpi_);
  }
  if (lookup != DpiLookup::None && get_dpi_for_window_ == nullptr) {
    shcore_ = LoadSystemLibrary(L"shcore.dll");
    LookUp(shcore_.get(), "GetDpiForMonitor", get_dpi_for_monitor_);
  }
  const UINT system_dpi = get_dpi_for_system_ != nullptr ? get_dpi_for_system_() : 0;
  system_dpi_ = system_dpi != 0 ? system_dpi : ScreenDeviceDpi();
}

UINT DpiSupport::DpiOf(HWND hwnd) const {
  if (hwnd == nullptr) return system_dpi_;
  if (get_dpi_for_window_ != nullptr) {
    if (const UINT dpi = get_dpi_for_window_(hwnd); dpi != 0) return dpi;
  }
  if (get_dpi_for_monitor_ != nullptr) {
    UINT x = 0;
    UINT y = 0;
    const HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    if (SUCCEEDED(get_dpi_for_monitor_(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && x != 0) return x;
  }
  return system_dpi_;
}

RECT DpiSupport::FrameFor(RECT client, DWORD style, DWORD ex_style, UINT dpi) const {
  // Before Windows 10 the system draws every frame at the system DPI.
  if (adjust_window_rect_ex_for_dpi_ != nullptr) {
    adjust_window_rect_ex_for_dpi_(&client, style, FALSE, ex_style, dpi);
  } else {
    AdjustWindowRectEx(&client, style, FALSE, ex_style);
  }
  return client;
}

HFONT DpiSupport::CreateMessageFont(UINT dpi) const {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  BOOL found = FALSE;
  if (system_parameters_info_for_dpi_ != nullptr) {
    found = system_parameters_info_for_dpi_(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  } else {
    // The system's metrics are at the system DPI: scale the font's height to `dpi`.
    found = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LONG& height = metrics.lfMessageFont.lfHeight;
    height = MulDiv(height, ClampedDpi(dpi), ClampedDpi(system_dpi_));
  }
  if (!found) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

int ToPixels(float twips, UINT dpi) { return TwipsToPixels(twips, ClampedDpi(dpi)); }

float ToTwips(int pixels, UINT dpi) { return PixelsToTwips(pixels, ClampedDpi(dpi)); }

RECT ToPixels(const TwipRect& rect, UINT dpi) {
  const int left = ToPixels(rect.left, dpi);
  const int top = ToPixels(rect.top, dpi);
  return {left, top, left + ToPixels(rect.width, dpi), top + ToPixels(rect.height, dpi)};
}

}  // namespace quorvast::win32
