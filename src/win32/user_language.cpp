/*
 * Finds the display language that Windows reports for the user, chooses the closest of the
 * embedded catalogues and answers look-ups from it. The choice is made once, in the constructor;
 * without a match every look-up gives nothing.
 */
#include "win32/user_language.h"

#include <windows.h>

#include <vector>

#include "win32/embedded_catalogues.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

std::string LocaleText(LCID locale, LCTYPE what) {
  wchar_t text[16] = {};
  // A failed call returns 0 and gives an empty text; sixteen characters are room enough for an ISO
  // code and its closing null.
  if (GetLocaleInfoW(locale, what, text, static_cast<int>(std::size(text))) == 0) return {};
  return Narrow(text);
}

}  // namespace

LanguageNames UserDisplayLanguage() {
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  return {LocaleText(locale, LOCALE_SISO639LANGNAME), LocaleText(locale, LOCALE_SISO3166CTRYNAME)};
}

UserLanguageCatalogue::UserLanguageCatalogue(const LanguageNames& user) {
  const std::span<const EmbeddedLanguage> languages = EmbeddedLanguages();
  std::vector<std::string_view> names;
  // Copies, as completion.cpp adds its words: one growth of the vector in the program.
  for (const EmbeddedLanguage& language : languages) names.push_back(std::string_view(language.name));
  // `best` is an index into `names`, which was filled in the order of `languages`, so it picks the
  // right table there too.
  if (const auto best = BestLanguage(names, user.language, user.country))
    catalogue_.emplace(EmbeddedEnglish(), languages[*best].translations);
}

std::optional<std::string_view> UserLanguageCatalogue::Find(std::string_view english) const {
  if (!catalogue_) return std::nullopt;
  return catalogue_->Find(english);
}

}  // namespace quorvast::win32
