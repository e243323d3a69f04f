// A catalogue held as two lists of texts, each text ended by a NUL: the English texts
// in byte order, and one language's translations in the same order, an empty one where
// the language has none. The Windows program carries its languages so, the English
// texts once for all of them (cmake/embed-catalogues.cmake writes the lists).
#pragma once

#include <string_view>
#include <vector>

#include "text/catalogue.h"

namespace quorvast {

class TableCatalogue final : public Catalogue {
 public:
  // Reads both lists, which must outlive the catalogue. Junk gives an empty catalogue
  // (every text stays English): a list whose last text lacks its NUL, lists of
  // different lengths, or English texts out of order or twice.
  TableCatalogue(std::string_view english, std::string_view translations);

  std::optional<std::string_view> Find(std::string_view english) const override;
  std::size_t size() const { return english_.size(); }

 private:
  std::vector<std::string_view> english_;
  std::vector<std::string_view> translations_;
};

}  // namespace quorvast
