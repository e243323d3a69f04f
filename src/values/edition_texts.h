// The few words in which the two editions differ: the Windows edition's words name
// Windows and DOS, the Linux edition's its own system. Each toolkit gives its own.
#pragma once

#include <string_view>

#include "text/catalogue.h"

namespace quorvast {

struct EditionTexts {
  // Shown when the shell finds nothing to open for a line.
  std::string_view not_found_message;
  // Shown, followed by the system's own reason, when a line could not be run for
  // any other reason.
  std::string_view could_not_run_message;
  // The menu item that gives the box back the system colours.
  std::string_view default_colours_item;
  // The user's language, in which every text of the box is looked up (see
  // text/catalogue.h); null: English. The texts above stay English: each is looked
  // up where it is shown.
  const Catalogue* catalogue = nullptr;
};

inline constexpr EditionTexts kWindowsTexts{
    Translatable(
        "This command was not found.  Remember if you wish to run a DOS system command, preclude it with COMMAND /C "),
    Translatable("This command could not be run: "), Translatable("Use Windows' Default Colors")};

inline constexpr EditionTexts kLinuxTexts{
    Translatable("This command was not found.  Remember if you wish to run a shell command, precede it with sh -c"),
    Translatable("This command could not be run: "), Translatable("Use Default Colors")};

// `texts` looked up in `catalogue`.
constexpr EditionTexts WithCatalogue(EditionTexts texts, const Catalogue& catalogue) {
  texts.catalogue = &catalogue;
  return texts;
}

}  // namespace quorvast
