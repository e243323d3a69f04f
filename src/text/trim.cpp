#include "text/trim.h"

namespace quorvast {
namespace {

// Byte by byte from each end, rather than find_first_not_of, which searches its set
// of blanks for every byte.
template <typename IsBlank>
std::string_view TrimWhere(std::string_view text, IsBlank is_blank) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view TrimSpaces(std::string_view text) {
  return TrimWhere(text, [](char c) { return c == ' '; });
}

std::string_view TrimSpacesAndTabs(std::string_view text) {
  return TrimWhere(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view TrimBlanks(std::string_view text) {
  return TrimWhere(text, [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; });
}

}  // namespace quorvast
