// The box's icon for the desktop's switchers: the 48 px image that tools/make-icons
// makes from data/icons/quorvast.svg, built into the program as RGBA pixels.
#pragma once

namespace quorvast::fltk {

inline constexpr int kWindowIconSize = 48;
extern const unsigned char kWindowIconPixels[kWindowIconSize * kWindowIconSize * 4];

// Every window made from now on carries the icon (_NET_WM_ICON).
void UseWindowIcon();

}  // namespace quorvast::fltk
