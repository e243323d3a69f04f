// The windows' texts in the user's language (text/catalogue.h): looked up where each
// is shown, English when there is no translation.
#pragma once

#include <array>
#include <string>

#include "command/run_line.h"
#include "platform/popup_menu_view.h"
#include "values/edition_texts.h"

namespace quorvast {

// The About box's lines in the language of `catalogue`: kAboutText in English, the
// name "Quorvast" never translated.
std::string AboutText(const Catalogue* catalogue);

// The menu "main" (MainMenu) in the language of `texts`; all in English when its
// translated captions mark an access key twice or one caption marks two.
std::array<MenuItemDesign, 9> TranslatedMenu(const EditionTexts& texts);

// `outcome` with its reason in the language of `catalogue`: the reasons that the
// editions give in their own words are translated, the system's come as it gave them.
RunOutcome TranslatedReason(RunOutcome outcome, const Catalogue* catalogue);

}  // namespace quorvast
