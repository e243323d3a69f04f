/*
 * Converts between the box's colour values and FLTK's, in both directions. System colours go out
 * as entries of FLTK's colour map, while plain RGB values are split into their parts; the way back
 * gives plain RGB, so a system colour does not survive the round trip.
 */
#include "fltk/colours.h"

#include <FL/Fl.H>

namespace quorvast::fltk {
namespace {

// Indexes of the system colours that are text colours.
constexpr bool IsTextColourIndex(int index) {
  switch (index) {
    case kColourMenuText:
    case kColourWindowText:
    case kColourCaptionText:
    case kColourHighlightText:
    case kColourButtonText:
    case kColourInactiveCaptionText:
    case kColourInfoText: return true;
    default: return false;
  }
}

}  // namespace

Fl_Color ToFlColour(Colour colour) {
  if (!IsValidColour(colour)) return FL_FOREGROUND_COLOR;
  if (!IsSystemColour(colour)) {
    const RgbParts parts = UnpackRgb(colour);
    return fl_rgb_color(parts.red, parts.green, parts.blue);
  }
  const int index = SystemColourIndex(colour);
  if (IsTextColourIndex(index)) return FL_FOREGROUND_COLOR;
  switch (index) {
    case kColourWindow: return FL_BACKGROUND2_COLOR;
    case kColourHighlight: return FL_SELECTION_COLOR;
    case kColourGrayText: return FL_INACTIVE_COLOR;
    case kColour3dDarkShadow: return FL_DARK3;
    // An index that neither the text list nor a case above names also ends here, as the
    // background.
    case kColourButtonFace:
    default: return FL_BACKGROUND_COLOR;
  }
}

Colour ToRgb(Fl_Color colour) {
  RgbParts parts;
  Fl::get_color(colour, parts.red, parts.green, parts.blue);
  return PackRgb(parts.red, parts.green, parts.blue);
}

Colour PackRgb(unsigned char red, unsigned char green, unsigned char blue) {
  // Red is the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) | (static_cast<Colour>(blue) << 16);
}

RgbParts UnpackRgb(Colour rgb) {
  return {static_cast<unsigned char>(rgb & 0xFFu), static_cast<unsigned char>((rgb >> 8) & 0xFFu),
          static_cast<unsigned char>((rgb >> 16) & 0xFFu)};
}

}  // namespace quorvast::fltk
