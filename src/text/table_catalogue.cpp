/*
 * Splits two NUL-ended lists into views and finds a translation by the position of its English
 * text. The constructor fills both members only after every check has passed, so they have the
 * same length and Find can use an index from one in the other.
 */
#include "text/table_catalogue.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace quorvast {
namespace {

// The NUL-ended texts of `list`; nothing when its last text has no NUL.
std::optional<std::vector<std::string_view>> Texts(std::string_view list) {
  std::vector<std::string_view> texts;
  while (!list.empty()) {
    const std::size_t end = list.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    // Two NULs in a row give an empty text, which keeps later translations at their places.
    texts.push_back(list.substr(0, end));
    list.remove_prefix(end + 1);
  }
  return texts;
}

}  // namespace

TableCatalogue::TableCatalogue(std::string_view english, std::string_view translations) {
  auto originals = Texts(english);
  auto translated = Texts(translations);
  if (!originals || !translated || originals->size() != translated->size()) return;
  // With greater_equal, equal neighbours fail as well as falling ones; the binary search in Find
  // relies on this order.
  if (std::adjacent_find(originals->begin(), originals->end(), std::greater_equal<>()) != originals->end()) return;
  english_ = std::move(*originals);
  translations_ = std::move(*translated);
}

std::optional<std::string_view> TableCatalogue::Find(std::string_view english) const {
  const auto found = std::lower_bound(english_.begin(), english_.end(), english);
  if (found == english_.end() || *found != english) return std::nullopt;
  const std::string_view translation = translations_[static_cast<std::size_t>(found - english_.begin())];
  if (translation.empty()) return std::nullopt;
  return translation;
}

}  // namespace quorvast
