// Colours of the box: an RGB value or a reference to a system colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvast {

// 0x00BBGGRR (red in the lowest byte) for a colour picked by the user, or
// 0x80000000 | index for a system colour that follows the user's colour scheme.
using Colour = std::uint32_t;

inline constexpr Colour kSystemColourFlag = 0x80000000u;

// The indexes of the system colours, as the colour scheme's roles; 0 to 30 exist.
enum SystemColourIndexes : int {
  kColourWindow = 5,
  kColourMenuText = 7,
  kColourWindowText = 8,
  kColourCaptionText = 9,
  kColourHighlight = 13,
  kColourHighlightText = 14,
  kColourButtonFace = 15,
  kColourGrayText = 17,
  kColourButtonText = 18,
  kColourInactiveCaptionText = 19,
  kColour3dDarkShadow = 21,
  kColourInfoText = 23,
  kHighestSystemColourIndex = 30,
};

inline constexpr Colour kWindowTextColour = kSystemColourFlag | kColourWindowText;  // text in windows
inline constexpr Colour kWindowColour = kSystemColourFlag | kColourWindow;          // window background

constexpr bool IsSystemColour(Colour colour) { return (colour & kSystemColourFlag) != 0; }
constexpr int SystemColourIndex(Colour colour) { return static_cast<int>(colour & 0xFFu); }

// True for an RGB value (at most 0xFFFFFF) and for a reference to a system colour
// that exists (indexes 0 to 30); every other 32-bit value is no colour.
constexpr bool IsValidColour(Colour colour) {
  if (IsSystemColour(colour)) return (colour & ~kSystemColourFlag) <= kHighestSystemColourIndex;
  return colour <= 0xFFFFFFu;
}

// A colour stored as decimal text: read as a single-precision number, rounded to a
// 32-bit integer and taken as its bits. Nothing when the text is not a number, does
// not fit, or names no valid colour.
std::optional<Colour> TextToColour(std::string_view text);

}  // namespace quorvast
