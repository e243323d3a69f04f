// The translations that the program carries, chosen by the user's display language:
// a country's own catalogue, else its language's, else none (English).
#include "win32/user_language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "text/mo_catalogue.h"
#include "text/table_catalogue.h"
#include "win32/embedded_catalogues.h"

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

// The tables made at build time hold each language's compiled catalogue whole: as
// many translations as English texts, each as the catalogue has it.
TEST(EmbeddedLanguages, HoldEachCompiledCatalogueWhole) {
  ASSERT_FALSE(EmbeddedLanguages().empty());
  for (const EmbeddedLanguage& language : EmbeddedLanguages()) {
    std::ifstream file(std::string(QUORVAST_PROGRAM_CATALOGUES) + "/" + std::string(language.name) + ".mo",
                       std::ios::binary);
    ASSERT_TRUE(file) << language.name;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const MoCatalogue compiled(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    const TableCatalogue table(EmbeddedEnglish(), language.translations);
    ASSERT_GT(table.size(), 0u) << language.name << ": the table is junk";
    std::size_t translated = 0;
    for (std::string_view english = EmbeddedEnglish(); !english.empty();) {
      const std::string_view text = english.substr(0, english.find('\0'));
      english.remove_prefix(text.size() + 1);
      EXPECT_EQ(table.Find(text), compiled.Find(text)) << language.name << ": " << text;
      if (compiled.Find(text)) ++translated;
    }
    EXPECT_EQ(translated, compiled.size()) << language.name << ": texts of the catalogue missing from the table";
  }
}

// The tests run as Wine runs them, in the C.UTF-8 locale: an English user.
TEST(UserDisplayLanguage, IsTheSystemsNames) {
  const LanguageNames user = UserDisplayLanguage();
  EXPECT_EQ(user.language, "en");
  EXPECT_EQ(UserLanguageCatalogue().Find("Exit"), std::nullopt);
}

}  // namespace
}  // namespace quorvast::win32
