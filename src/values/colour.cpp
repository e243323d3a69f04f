/*
 * Reads stored text as a colour in steps, any of which can refuse it.
 */
#include "values/colour.h"

#include "settings/number_text.h"

namespace quorvast {

std::optional<Colour> TextToColour(std::string_view text) {
  const auto single = TextToSingle(text);
  if (!single) return std::nullopt;
  const auto integer = SingleToInt32(*single);
  if (!integer) return std::nullopt;
  // The integer -2147483648 becomes 0x80000000, system colour 0; -1 becomes 0xFFFFFFFF, which the
  // next check refuses.
  const auto colour = static_cast<Colour>(*integer);
  if (!IsValidColour(colour)) return std::nullopt;
  return colour;
}

}  // namespace quorvast
