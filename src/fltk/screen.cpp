/*
 * Reads the resolution and the monitor rectangles from the X display that FLTK holds open.
 * ScreenDpi takes the first source that gives a number: the Xft.dpi resource, the screen's
 * physical width, then the default. The resolution sources read fl_display directly, so the
 * display must be open before ScreenDpi is called.
 */
#include "fltk/screen.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <type_traits>

#include "text/trim.h"
#include "values/design.h"

namespace quorvast::fltk {
namespace {

constexpr double kMillimetresPerInch = 25.4;

struct DatabaseDeleter {
  void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};

std::optional<int> XftDpi() {
  const char* resources = XResourceManagerString(fl_display);
  if (resources == nullptr) return std::nullopt;
  XrmInitialize();
  const std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DatabaseDeleter> database(XrmGetStringDatabase(resources));
  if (!database) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || value.addr == nullptr) {
    return std::nullopt;
  }
  // value.addr points into the database, so the text has to be parsed before the database is
  // destroyed on return.
  return ParseDpi(value.addr);
}

std::optional<int> PhysicalDpi() {
  const int millimetres = DisplayWidthMM(fl_display, fl_screen);
  if (millimetres <= 0) return std::nullopt;
  // 1920 pixels across 508 mm give 1920 * 25.4 / 508 = 96.
  const double dpi = std::round(DisplayWidth(fl_display, fl_screen) * kMillimetresPerInch / millimetres);
  if (dpi < kLowestDpi) return std::nullopt;
  return ClampedDpi(static_cast<long long>(std::min<double>(dpi, kHighestDpi)));
}

}  // namespace

std::optional<int> ParseDpi(std::string_view text) {
  text = TrimSpacesAndTabs(text);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", hence the test for a finite value; trailing text such
  // as "96dpi" fails the test on end.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  // 0.5 is the least value that lround takes to 1, so the result is never 0.
  if (value < 0.5 || value > kHighestDpi) return std::nullopt;
  return static_cast<int>(std::lround(value));
}

int ScreenDpi() {
  if (const auto dpi = XftDpi()) return *dpi;
  if (const auto dpi = PhysicalDpi()) return *dpi;
  return kDefaultDpi;
}

int FontSizeAt(int dpi) {
  // With FL_NORMAL_SIZE at 14, 144 dpi gives 14 * 144 / 96 = 21.
  return static_cast<int>(std::lround(static_cast<double>(FL_NORMAL_SIZE) * ClampedDpi(dpi) / kDefaultDpi));
}

// The comparisons are strict, so rectangles that only touch do not overlap: one ending at x = 100
// and one starting there share no pixel.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelRect PrimaryMonitor() {
  PixelRect monitor;
  Fl::screen_xywh(monitor.x, monitor.y, monitor.width, monitor.height, 0);
  return monitor;
}

std::vector<PixelRect> Monitors() {
  std::vector<PixelRect> monitors(static_cast<std::size_t>(std::max(Fl::screen_count(), 0)));
  for (std::size_t n = 0; n < monitors.size(); ++n) {
    PixelRect& monitor = monitors[n];
    Fl::screen_xywh(monitor.x, monitor.y, monitor.width, monitor.height, static_cast<int>(n));
  }
  return monitors;
}

}  // namespace quorvast::fltk
