// The user's language on Windows: the display language (GetUserDefaultUILanguage), or
// its neutral language when the program has no catalogue for that country's, from
// the catalogues the program carries (embedded_catalogues.h).
#pragma once

#include <optional>
#include <string>

#include "text/catalogue.h"
#include "text/table_catalogue.h"

namespace quorvast::win32 {

// The ISO 639 language and ISO 3166 country of the user's display language ("de",
// "DE"); empty texts for what the system does not say.
struct LanguageNames {
  std::string language;
  std::string country;
};
LanguageNames UserDisplayLanguage();

class UserLanguageCatalogue final : public Catalogue {
 public:
  // The catalogue for `user`; empty (English) when the program has none for it.
  explicit UserLanguageCatalogue(const LanguageNames& user = UserDisplayLanguage());

  std::optional<std::string_view> Find(std::string_view english) const override;

 private:
  std::optional<TableCatalogue> catalogue_;
};

}  // namespace quorvast::win32
