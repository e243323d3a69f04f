#include "text/trim.h"

namespace quorvast {
namespace {

std::string_view TrimAny(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string_view TrimSpaces(std::string_view text) { return TrimAny(text, " "); }

std::string_view TrimSpacesAndTabs(std::string_view text) { return TrimAny(text, " \t"); }

std::string_view TrimBlanks(std::string_view text) { return TrimAny(text, " \t\v\f"); }

}  // namespace quorvast
