/*
 * Builds what the windows show from catalogue lookups that fall back to the English; each function
 * changes its own copy, so the designs and outcomes passed in stay as they were.
 */
#include "windows/translated_texts.h"

#include <vector>

#include "version.h"
#include "windows/menu_holder.h"

namespace quorvast {

std::string AboutText(const Catalogue* catalogue) {
  return "Quorvast\r\n" + FormatText(Translated(catalogue, Translatable("Version %s")), QUORVAST_VERSION) + "\r\n" +
         std::string(Translated(catalogue, Translatable("A one-line run box for the desktop.")));
}

std::array<MenuItemDesign, 9> TranslatedMenu(const EditionTexts& texts) {
  std::array<MenuItemDesign, 9> menu = MainMenu(texts);
  std::vector<std::string_view> captions;
  for (const MenuItemDesign& item : menu) {
    if (item.id != 0) captions.push_back(Translated(texts.catalogue, item.caption));
  }
  if (!AccessKeysUnique(captions)) return menu;
  auto caption = captions.begin();
  for (MenuItemDesign& item : menu) {
    // The same test on `id` as in the first loop keeps the iterator in step with its items;
    // `captions` holds nothing for the others.
    if (item.id != 0) item.caption = *caption++;
  }
  return menu;
}

RunOutcome TranslatedReason(RunOutcome outcome, const Catalogue* catalogue) {
  outcome.reason = std::string(Translated(catalogue, outcome.reason));
  return outcome;
}

}  // namespace quorvast
