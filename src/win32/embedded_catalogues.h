// The translations that the program carries in itself: po/'s catalogues as msgfmt
// compiled them, put into the program at build time (cmake/embed-catalogues.cmake).
#pragma once

#include <span>
#include <string_view>

namespace quorvast::win32 {

struct EmbeddedLanguage {
  std::string_view name;  // gettext's: "de", "pt_BR"
  std::span<const unsigned char> catalogue;
};

std::span<const EmbeddedLanguage> EmbeddedLanguages();

}  // namespace quorvast::win32
