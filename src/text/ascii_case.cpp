/*
 * Compares by folding both sides one byte at a time, so no copies are made and texts of different
 * lengths never match.
 */
#include "text/ascii_case.h"

#include <algorithm>

namespace quorvast {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace quorvast
