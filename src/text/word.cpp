/*
 * Walks back from the caret byte by byte, over blanks and then over one run of a single kind.
 */
#include "text/word.h"

namespace quorvast {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsWordCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         byte == '_';
}

}  // namespace

std::size_t WordStartBefore(std::string_view text, std::size_t caret) {
  std::size_t start = caret < text.size() ? caret : text.size();
  while (start > 0 && IsBlank(text[start - 1])) --start;
  if (start == 0) return 0;
  // The last byte before the blanks fixes the kind; all bytes of a multi-byte character count as
  // word characters, so none is split.
  const bool word = IsWordCharacter(text[start - 1]);
  while (start > 0 && !IsBlank(text[start - 1]) && IsWordCharacter(text[start - 1]) == word) --start;
  return start;
}

}  // namespace quorvast
