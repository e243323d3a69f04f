// The box's colours in FLTK's terms.
#pragma once

#include <FL/Enumerations.H>

#include "values/colour.h"

namespace quorvast::fltk {

// An RGB value as that colour; a system colour as the FLTK colour that plays its part
// (window text: FL_FOREGROUND_COLOR, window background: FL_BACKGROUND2_COLOR), so
// that it follows FLTK's colour scheme. A colour that is not valid gives the
// foreground colour.
Fl_Color ToFlColour(Colour colour);

// The RGB value that an FLTK colour shows now.
Colour ToRgb(Fl_Color colour);

// An RGB value (0x00BBGGRR) of its parts, and its parts.
Colour PackRgb(unsigned char red, unsigned char green, unsigned char blue);
struct RgbParts {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;
};
RgbParts UnpackRgb(Colour rgb);

}  // namespace quorvast::fltk
