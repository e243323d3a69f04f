// The screen the box lives on: its resolution and its monitors, on FLTK's display.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace quorvast::fltk {

inline constexpr int kDefaultDpi = 96;

// A resolution given as text, such as the value of the Xft.dpi resource ("96",
// " 120.5 "): the number rounded to whole dots per inch. Nothing for text that is
// not a number, or not one of at least one dot per inch.
std::optional<int> ParseDpi(std::string_view text);

// The resolution at which twips become pixels: the Xft.dpi resource when it holds
// one, else the X screen's physical size, else 96.
int ScreenDpi();

// FLTK's normal font size, scaled from 96 dots per inch to `dpi`.
int FontSizeAt(int dpi);

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// True when the two share at least one pixel.
bool Overlaps(const PixelRect& a, const PixelRect& b);

// The primary monitor, whole.
PixelRect PrimaryMonitor();

// Every monitor, whole.
std::vector<PixelRect> Monitors();

}  // namespace quorvast::fltk
