// A catalogue read from a compiled message catalogue (an .mo file, as msgfmt makes
// it), held in memory: the tests read the build's catalogues with it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "text/catalogue.h"

namespace quorvast {

class MoCatalogue final : public Catalogue {
 public:
  // Reads the messages of `bytes`, which must outlive the catalogue. Junk gives an
  // empty catalogue (every text stays English): bytes too short or not of the .mo
  // form in either byte order, tables or strings that lie outside the bytes, or a
  // string without the NUL that ends it. The header (the empty English text) and
  // texts with a context or plural forms are no messages of this program's: they are
  // left out.
  explicit MoCatalogue(std::span<const unsigned char> bytes);

  std::optional<std::string_view> Find(std::string_view english) const override;
  std::size_t size() const { return messages_.size(); }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> messages_;
};

}  // namespace quorvast
