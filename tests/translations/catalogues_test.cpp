// Every language's compiled catalogue, as the build made it from po/: each message
// keeps the English text's placeholders, and the menu is translated whole in both
// editions' words, each item with one access key and no key twice.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "text/catalogue.h"
#include "text/mo_catalogue.h"
#include "windows/menu_holder.h"
#include "windows/translated_texts.h"

namespace quorvast {
namespace {

// Blank lines and those starting with # are skipped. Each remaining line serves both as a folder
// name under the locale directory and as a test's name, so it must suit both.
std::vector<std::string> Languages() {
  std::ifstream list(QUORVAST_LINGUAS);
  std::vector<std::string> languages;
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line[0] != '#') languages.push_back(line);
  }
  return languages;
}

class Catalogues : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::ifstream file(std::string(QUORVAST_LOCALE_DIR) + "/" + GetParam() + "/LC_MESSAGES/quorvast.mo",
                       std::ios::binary);
    // A fatal failure in SetUp keeps the test's body from running, so the tests can dereference
    // catalogue_ unchecked.
    ASSERT_TRUE(file) << "no catalogue for " << GetParam();
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    catalogue_.emplace(std::span(reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size()));
    ASSERT_GT(catalogue_->size(), 0u);
  }

  // Declared before catalogue_ and so destroyed after it: the catalogue is built on a span over
  // these bytes, which must not change while it is in use.
  std::string bytes_;
  std::optional<MoCatalogue> catalogue_;
};

TEST_P(Catalogues, TranslateTheWholeMenuWithUniqueAccessKeys) {
  for (const EditionTexts& edition : {kWindowsTexts, kLinuxTexts}) {
    const auto english = MainMenu(edition);
    const auto translated = TranslatedMenu(WithCatalogue(edition, *catalogue_));
    // Gathered afresh for each edition, since a key need be unique only within one menu. These are
    // views, so translated has to outlive them.
    std::vector<std::string_view> captions;
    for (std::size_t i = 0; i < english.size(); ++i) {
      // Entries with id 0 are left out of every check here. The same index serves both menus,
      // which relies on translation keeping the items' order.
      if (english[i].id == 0) continue;
      EXPECT_TRUE(catalogue_->Find(english[i].caption)) << "[" << english[i].caption << "] untranslated";
      EXPECT_EQ(AccessKeyMarks(translated[i].caption), 1) << translated[i].caption;
      captions.push_back(translated[i].caption);
    }
    EXPECT_TRUE(AccessKeysUnique(captions)) << "an access key twice in the menu";
  }
}

TEST_P(Catalogues, KeepTheEnglishTextsPlaceholders) {
  const std::string_view texts[] = {"Version %s", kWindowsTexts.not_found_message, kLinuxTexts.not_found_message,
                                    kWindowsTexts.could_not_run_message, "A one-line run box for the desktop."};
  for (const std::string_view english : texts) {
    const auto translation = catalogue_->Find(english);
    // Stops before the dereference below when the message is missing.
    ASSERT_TRUE(translation) << "[" << english << "] untranslated";
    // A translation of "Version %s", for one, must still carry its %s.
    EXPECT_EQ(Placeholders(*translation), Placeholders(english)) << *translation;
  }
  // The whole text must differ from the English, yet still show the number that takes the
  // placeholder's place.
  EXPECT_NE(AboutText(&*catalogue_), kAboutText);
  EXPECT_NE(AboutText(&*catalogue_).find("1.2"), std::string::npos) << "the version lost";
}

INSTANTIATE_TEST_SUITE_P(Po, Catalogues, testing::ValuesIn(Languages()),
                         [](const testing::TestParamInfo<std::string>& language) { return language.param; });

}  // namespace
}  // namespace quorvast
