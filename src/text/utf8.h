// Reading UTF-8 text as its code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvast {

// A byte that begins no well-formed UTF-8 sequence stands for itself above the last
// code point: kNotUtf8 plus the byte.
inline constexpr char32_t kNotUtf8 = 0x110000;

// The code points of the first `most` characters of `text` (an overlong form, a
// surrogate or a cut sequence is no character: its bytes stand alone, see kNotUtf8).
std::u32string CodePoints(std::string_view text, std::size_t most);

// Whether `text` is well-formed UTF-8 throughout.
bool IsWellFormedUtf8(std::string_view text);

}  // namespace quorvast
