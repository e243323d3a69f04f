// Colour values of the box resolved for drawing.
#pragma once

#include <windows.h>

#include "values/colour.h"

namespace quorvast::win32 {

// An RGB value as it is; a system colour as the user's current scheme has it.
inline COLORREF ToColorRef(Colour colour) {
  return IsSystemColour(colour) ? GetSysColor(SystemColourIndex(colour)) : static_cast<COLORREF>(colour);
}

// The system's own brush for a system colour, looked up afresh for every paint:
// a change of the colour scheme may replace it.
inline HBRUSH SystemBrush(Colour colour) { return GetSysColorBrush(SystemColourIndex(colour)); }

}  // namespace quorvast::win32
