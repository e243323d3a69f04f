/*
 * Converts between twips and pixels at a given dpi, rounding to the nearest whole pixel.
 */
#include "windows/design.h"

#include <cmath>

namespace quorvast {

int TwipsToPixels(float twips, int dpi) {
  return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / kTwipsPerInch));
}

float PixelsToTwips(int pixels, int dpi) {
  return static_cast<float>(static_cast<double>(pixels) * kTwipsPerInch / dpi);
}

}  // namespace quorvast
