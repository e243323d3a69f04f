// The translations that the program carries, chosen by the user's display language:
// a country's own catalogue, else its language's, else none (English).
#include "win32/user_language.h"

#include <gtest/gtest.h>

namespace quorvast::win32 {
namespace {

TEST(UserLanguageCatalogue, IsTheDisplayLanguagesOrItsNeutralLanguagesOrNone) {
  struct Case {
    LanguageNames user;
    std::optional<std::string_view> exit;
  };
  const Case cases[] = {
      {{"de", "DE"}, "&Beenden"}, {{"de", "CH"}, "&Beenden"},    // the neutral German
      {{"pt", "BR"}, "Sa&ir"},    {{"pt", "PT"}, std::nullopt},  // no catalogue of Portugal's Portuguese
      {{"zh", "CN"}, "退出(&X)"}, {{"zh", "TW"}, std::nullopt},  // nor of traditional Chinese
      {{"ja", "JP"}, "終了(&X)"}, {{"en", "US"}, std::nullopt}, {{"", ""}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserLanguageCatalogue(c.user).Find("Exit"), c.exit) << c.user.language << "_" << c.user.country;
  }
}

TEST(UserLanguageCatalogue, CarriesOnlyTheProgramsOwnTexts) {
  const UserLanguageCatalogue german({"de", "DE"});
  EXPECT_EQ(german.Find("Use Windows' Default Colors"), "Windows-Standard&farben verwenden");
  EXPECT_EQ(german.Find("Run Box"), std::nullopt) << "the desktop entry's words are Linux's";
}

// The tests run as Wine runs them, in the C.UTF-8 locale: an English user.
TEST(UserDisplayLanguage, IsTheSystemsNames) {
  const LanguageNames user = UserDisplayLanguage();
  EXPECT_EQ(user.language, "en");
  EXPECT_EQ(UserLanguageCatalogue().Find("Exit"), std::nullopt);
}

}  // namespace
}  // namespace quorvast::win32
