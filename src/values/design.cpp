/*
 * Converts between twips and pixels in double, clamping the DPI first so that PixelsToTwips never
 * divides by zero.
 */
#include "values/design.h"

#include <algorithm>
#include <cmath>

namespace quorvast {

int ClampedDpi(long long dpi) { return static_cast<int>(std::clamp<long long>(dpi, kLowestDpi, kHighestDpi)); }

int TwipsToPixels(float twips, int dpi) {
  const double pixels = std::round(static_cast<double>(twips) * ClampedDpi(dpi) / kTwipsPerInch);
  // NaN must go before the clamp, which would let it through to a cast that is undefined for it.
  if (std::isnan(pixels)) return 0;
  return static_cast<int>(std::clamp<double>(pixels, -kFarthestPixel, kFarthestPixel));
}

float PixelsToTwips(int pixels, int dpi) {
  return static_cast<float>(static_cast<double>(pixels) * kTwipsPerInch / ClampedDpi(dpi));
}

}  // namespace quorvast
