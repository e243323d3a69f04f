// The windows' design: positions and sizes in twips, captions and titles.
#pragma once

#include <string_view>

#include "text/catalogue.h"
#include "version.h"

namespace quorvast {

inline constexpr std::string_view kApplicationTitle = "Quorvast " QUORVAST_VERSION;

// 1440 twips to the inch at any DPI: 15 twips to a pixel at 96 dpi.
inline constexpr int kTwipsPerInch = 1440;

struct TwipPoint {
  float left = 0;
  float top = 0;
  bool operator==(const TwipPoint&) const = default;
};

struct TwipSize {
  float width = 0;
  float height = 0;
  bool operator==(const TwipSize&) const = default;
};

struct TwipRect {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  bool operator==(const TwipRect&) const = default;
};

// The DPI values that the conversions take: a DPI outside them (0 from a failed
// call, a junk value from a message) counts as the nearest of them.
inline constexpr int kLowestDpi = 1;
inline constexpr int kHighestDpi = 100000;
// How far from 0 a pixel position or size may lie: a conversion gives no more, so
// that the sum of two stays an int. Screens end long before.
inline constexpr int kFarthestPixel = 1 << 28;

// The one conversion between twips and pixels: to the nearest pixel, halves away
// from zero, within -kFarthestPixel..kFarthestPixel (NaN gives 0).
int TwipsToPixels(float twips, int dpi);
float PixelsToTwips(int pixels, int dpi);
// `dpi` brought into kLowestDpi..kHighestDpi.
int ClampedDpi(long long dpi);

// The main window: the box, with the default button out of sight to its right.
struct CmdLineDesign {
  TwipRect window{7785, 5475, 3810, 345};  // position on the screen, client size
  TwipRect text1{0, 0, 3795, 330};
  TwipRect command1{3990, 0, 210, 315};
  std::string_view command1_caption = ">";
  // A row of the completion list, its margins, and the place of an application's
  // small icon at its left.
  float match_row = 285;
  float match_margin = 45;
  float match_icon = 240;
  // What a screen reader calls the box and the completion list under it; never shown.
  std::string_view text1_name = Translatable("Run");
  std::string_view match_list_name = Translatable("Matches");
};
inline constexpr CmdLineDesign kCmdLine{};

// The history window: a fixed tool window; the size is that of its inner area.
struct HistoryDesign {
  TwipSize client{3705, 1665};
  TwipRect list1{120, 120, 3495, 1425};
  std::string_view caption = Translatable("CmdLIne History...");  // also what a screen reader calls the list
};
inline constexpr HistoryDesign kHistory{};

}  // namespace quorvast
