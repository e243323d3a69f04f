// The translations that the program carries in itself, made at build time from po/'s
// catalogues as msgfmt compiled them (cmake/embed-catalogues.cmake): the English texts
// once, and each language's translations in their order (text/table_catalogue.h).
#pragma once

#include <span>
#include <string_view>

namespace quorvast::win32 {

struct EmbeddedLanguage {
  std::string_view name;          // gettext's: "de", "pt_BR"
  std::string_view translations;  // one for each of EmbeddedEnglish's texts
};

// The English texts of every language's catalogue, each ended by a NUL, in byte order.
std::string_view EmbeddedEnglish();
std::span<const EmbeddedLanguage> EmbeddedLanguages();

}  // namespace quorvast::win32
