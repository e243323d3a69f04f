// The user's language on Linux, as Debian's desktop programs take it: gettext's
// catalogue of the text domain "quorvast" (quorvast.mo in LC_MESSAGES of the
// language's folder), the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG in
// gettext's order.
#pragma once

#include <string>

#include "text/catalogue.h"

namespace quorvast::posix {

// The text domain of the program's catalogues.
inline constexpr char kTextDomain[] = "quorvast";

class GettextCatalogue final : public Catalogue {
 public:
  // Sets the messages' locale from the environment (only LC_MESSAGES: numbers and
  // the rest stay the C locale's) and takes the catalogues from `locale_folder`
  // (share/locale or the like), in UTF-8 whatever the locale's character set. A
  // locale that the system does not have, or a folder without the catalogue, leaves
  // every text in English.
  explicit GettextCatalogue(const std::string& locale_folder);

  std::optional<std::string_view> Find(std::string_view english) const override;
};

// Where the catalogues of a program in `program_folder` lie: its folder "locale"
// when there is one (the build's, or a program unpacked as one folder), else
// share/locale beside its bin folder, as `make install` and the package put them.
std::string LocaleFolderOf(const std::string& program_folder);

}  // namespace quorvast::posix
