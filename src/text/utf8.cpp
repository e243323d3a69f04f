/*
 * Decodes UTF-8 into code points, turning each byte that fits no valid sequence into a value
 * counted from kNotUtf8. IsWellFormedUtf8 decodes the whole text and looks for such values.
 */
#include "text/utf8.h"

#include <algorithm>

namespace quorvast {
namespace {

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string CodePoints(std::string_view text, std::size_t most) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size() && points.size() < most;) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = SequenceLength(lead);
    // Keeps the lead's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    char32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    bool well_formed = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; well_formed && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      well_formed = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3Fu);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as E0 80 80, which decodes to 0 but needs at least 0x800, and
    // surrogates.
    well_formed = well_formed && point >= kShortest[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    points += well_formed ? point : kNotUtf8 + lead;
    // After a bad lead only one byte is passed, so in E2 41 the 'A' is still read.
    i += well_formed ? length : 1;
  }
  return points;
}

bool IsWellFormedUtf8(std::string_view text) {
  const std::u32string points = CodePoints(text, text.size());
  return std::none_of(points.begin(), points.end(), [](char32_t point) { return point >= kNotUtf8; });
}

}  // namespace quorvast
