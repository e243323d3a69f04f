// Case without a locale: only the 26 ASCII letters have a case here, so that a
// name compares alike on every system and in every language.
#pragma once

#include <string_view>

namespace quorvast {

// 'A' to 'Z' as 'a' to 'z'; every other byte, UTF-8's own among them, as it is.
char AsciiLower(char c);

// True when `a` and `b` are the same but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace quorvast
