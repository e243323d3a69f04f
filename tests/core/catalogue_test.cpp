// Translations: a text looked up in the user's language, English when there is none
// or when the translation would format junk; the access keys of a translated menu; the
// compiled catalogues read from their bytes, and the tables that the Windows program
// carries.
#include "text/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text/mo_catalogue.h"
#include "text/table_catalogue.h"
#include "windows/menu_holder.h"
#include "windows/translated_texts.h"

namespace quorvast {
namespace {

// A catalogue whose texts a test writes out. Find gives an empty translation back as it stands, so
// the refusal of it is Translated's own work, and std::less<> lets the map be searched by a
// string_view without building a string.
class MapCatalogue final : public Catalogue {
 public:
  using Texts = std::map<std::string, std::string, std::less<>>;
  explicit MapCatalogue(Texts texts) : texts_(std::move(texts)) {}
  std::optional<std::string_view> Find(std::string_view english) const override {
    const auto found = texts_.find(english);
    if (found == texts_.end()) return std::nullopt;
    // A view into the map: it holds as long as this catalogue does, so a catalogue has to outlive
    // the texts looked up in it.
    return found->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

TEST(Translated, GivesTheTranslationOrTheEnglishText) {
  const MapCatalogue german({{"Exit", "&Beenden"},
                             {"Version %s", "Version %s"},
                             {"Run", ""},
                             {"Move ", "Verschieben %s"},
                             {"Matches", "Treffer %d"}});
  EXPECT_EQ(Translated(nullptr, "Exit"), "Exit") << "no catalogue";
  EXPECT_EQ(Translated(&german, "Exit"), "&Beenden");
  EXPECT_EQ(Translated(&german, "Version %s"), "Version %s");
  EXPECT_EQ(Translated(&german, "Command History"), "Command History") << "not in the catalogue";
  EXPECT_EQ(Translated(&german, "Run"), "Run") << "an empty translation is none";
  EXPECT_EQ(Translated(&german, "Move "), "Move ") << "a placeholder added";
  EXPECT_EQ(Translated(&german, "Matches"), "Matches") << "another placeholder";
  EXPECT_EQ(Translated(&german, ""), "") << "the empty text is the catalogue's header, no message";
}

TEST(Placeholders, AreTheConversionsInTheirOrder) {
  using List = std::vector<std::string_view>;
  EXPECT_EQ(Placeholders("Version %s"), List{"%s"});
  // The width, precision and length stay part of a placeholder, so %d and %ls differ; "%%" is
  // none. The parentheses keep the list's commas from splitting the macro's arguments.
  EXPECT_EQ(Placeholders("100%% of %d in %5.2f and %ls"), (List{"%d", "%5.2f", "%ls"}));
  EXPECT_EQ(Placeholders("no placeholder"), List{});
  EXPECT_EQ(Placeholders("at the end %"), List{"%"});
}

TEST(FormatText, ReplacesTheFirstPlaceholderAndTheDoubledPercents) {
  EXPECT_EQ(FormatText("Version %s", "1.2"), "Version 1.2");
  // The one value fills the first %s and "%%" becomes a single percent sign, while the second %s
  // stays as text, there being nothing left to fill it.
  EXPECT_EQ(FormatText("%s%%, %s", "50"), "50%, %s");
  EXPECT_EQ(FormatText("none", "1.2"), "none");
  EXPECT_EQ(FormatText("trailing %", "1.2"), "trailing %");
}

// `key` is the first marked character, nullopt without one; `marks` counts each lone ampersand, so
// "At the end&" has a mark and yet no key.
struct AccessKeyCase {
  const char* caption;
  std::optional<std::string> key;
  int marks;
};

TEST(AccessKey, IsTheCharacterAfterALoneAmpersand) {
  const AccessKeyCase cases[] = {
      {"Command History", std::nullopt, 0},  // the English captions mark none
      {"&Beenden", "b", 1},                  // ASCII letters in lower case
      {"Salt && Pepper", std::nullopt, 0},   // "&&" is an ampersand
      {"Salt && &Pepper", "p", 1},
      {"&Журнал команд", "Ж", 1},  // a whole UTF-8 character
      {"终了(&X)", "x", 1},
      {"Two &marks &here", "m", 2},
      {"At the end&", std::nullopt, 1},
  };
  for (const AccessKeyCase& c : cases) {
    EXPECT_EQ(AccessKey(c.caption), c.key) << c.caption;
    EXPECT_EQ(AccessKeyMarks(c.caption), c.marks) << c.caption;
  }
}

TEST(AccessKeysUnique, RefusesAKeyTwiceOrACaptionWithTwo) {
  using Captions = std::vector<std::string_view>;
  EXPECT_TRUE(AccessKeysUnique(Captions{"Command History", "Change Text Color...", "Change Background Color"}));
  EXPECT_TRUE(AccessKeysUnique(Captions{"&Beenden", "Befehls&verlauf", "Ohne"}));
  EXPECT_FALSE(AccessKeysUnique(Captions{"&Beenden", "&befehlsverlauf"})) << "the same letter in another case";
  // The keys b and v differ; the caption with two marks is refused by itself.
  EXPECT_FALSE(AccessKeysUnique(Captions{"&Beenden", "&Ver&schieben"}));
}

TEST(TranslatedMenu, IsTheEnglishMenuWithoutTranslationsAndTheTranslatedOneWithThem) {
  const auto english = TranslatedMenu(kLinuxTexts);
  const auto design = MainMenu(kLinuxTexts);
  for (std::size_t i = 0; i < design.size(); ++i) EXPECT_EQ(english[i].caption, design[i].caption);

  const MapCatalogue german({{"Command History", "Befehls&verlauf"}, {"Exit", "&Beenden"}});
  // The item at index 2 has id 0 and no caption to look up. It is passed over both when the
  // captions are gathered and when they are put back, which is why Exit, after it, still gets its
  // own translation at index 8.
  const auto translated = TranslatedMenu(WithCatalogue(kLinuxTexts, german));
  EXPECT_EQ(translated[0].caption, "Befehls&verlauf");
  EXPECT_EQ(translated[1].caption, "Move ") << "untranslated: English";
  EXPECT_EQ(translated[2].id, 0);
  EXPECT_EQ(translated[8].caption, "&Beenden");
}

TEST(TranslatedMenu, StaysEnglishWhenTheTranslationsAccessKeysClash) {
  // Each translation is fine alone, but both take b; the whole menu then falls back, not just one
  // of the two.
  const MapCatalogue clashing({{"Command History", "&Befehlsverlauf"}, {"Exit", "&Beenden"}});
  const auto menu = TranslatedMenu(WithCatalogue(kWindowsTexts, clashing));
  EXPECT_EQ(menu[0].caption, "Command History");
  EXPECT_EQ(menu[8].caption, "Exit");
}

TEST(AboutText, IsTheEnglishLinesToTheLetterAndTranslatesAllButTheName) {
  EXPECT_EQ(AboutText(nullptr), kAboutText);
  // Written out in full, so a new QUORVAST_VERSION needs the number changed here and in the German
  // case below.
  EXPECT_EQ(AboutText(nullptr), "Quorvast\r\nVersion 1.2\r\nA one-line run box for the desktop.");
  const MapCatalogue german({{"Version %s", "Version %s"}, {"A one-line run box for the desktop.", "Ein Feld."}});
  EXPECT_EQ(AboutText(&german), "Quorvast\r\nVersion 1.2\r\nEin Feld.");
  const MapCatalogue lost(MapCatalogue::Texts{{"Version %s", "Version"}});
  EXPECT_EQ(AboutText(&lost), kAboutText) << "a translation without the version's placeholder";
}

TEST(TranslatedReason, TranslatesTheEditionsOwnReasons) {
  const MapCatalogue german(MapCatalogue::Texts{{"no terminal found", "kein Terminal gefunden"}});
  EXPECT_EQ(TranslatedReason({RunResult::Failed, "no terminal found"}, &german).reason, "kein Terminal gefunden");
  EXPECT_EQ(TranslatedReason({RunResult::Failed, "Permission denied"}, &german).reason, "Permission denied");
}

TEST(BestLanguage, IsTheCountrysThenTheLanguagesOwnElseNone) {
  const std::string_view available[] = {"de", "pt_BR", "zh_CN", "fr"};
  struct Case {
    const char* language;
    const char* country;
    std::optional<std::size_t> best;
  };
  const Case cases[] = {
      {"de", "DE", 0}, {"de", "AT", 0},  {"DE", "", 0},  // the neutral language for any country
      {"pt", "BR", 1}, {"pt", "PT", {}},                 // no catalogue of Portugal's
      {"zh", "CN", 2}, {"zh", "TW", {}}, {"fr", "CA", 3}, {"en", "US", {}}, {"", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BestLanguage(available, c.language, c.country), c.best) << c.language << "_" << c.country;
  }
}

// A compiled catalogue as msgfmt writes one (little-endian), of `messages` in order.
std::vector<unsigned char> MoBytes(const std::vector<std::pair<std::string, std::string>>& messages,
                                   bool big_endian = false) {
  std::vector<unsigned char> bytes;
  // Writes one 32-bit word in the byte order asked for: 0x950412de comes out as de 12 04 95, or as
  // 95 04 12 de when big-endian.
  auto word = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      const int shift = big_endian ? 24 - 8 * i : 8 * i;
      bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
  };
  const auto count = static_cast<std::uint32_t>(messages.size());
  // Seven words of four bytes make the header. Two tables follow, with a length and an offset, 8
  // bytes, for each message: with one message they begin at 28 and 36, and the strings at 44.
  const std::uint32_t originals = 28;
  const std::uint32_t translations = originals + 8 * count;
  std::uint32_t strings = translations + 8 * count;
  word(0x950412de);
  word(0);
  word(count);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string pool;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> english;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> translated;
  for (const auto& [from, to] : messages) {
    english.emplace_back(static_cast<std::uint32_t>(from.size()), strings + static_cast<std::uint32_t>(pool.size()));
    // The NUL is stored but not counted in the length, and the offset was taken before the text
    // went in.
    pool += from + '\0';
  }
  for (const auto& [from, to] : messages) {
    translated.emplace_back(static_cast<std::uint32_t>(to.size()), strings + static_cast<std::uint32_t>(pool.size()));
    pool += to + '\0';
  }
  // Written only now, since the entries need each string's place, which is known once the pool is
  // filled.
  for (const auto& [length, offset] : english) word(length), word(offset);
  for (const auto& [length, offset] : translated) word(length), word(offset);
  bytes.insert(bytes.end(), pool.begin(), pool.end());
  return bytes;
}

TEST(MoCatalogue, FindsTheMessagesInEitherByteOrder) {
  const std::vector<std::pair<std::string, std::string>> messages{
      {"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Exit", "&Beenden"}, {"Run", "Ausführen"}};
  for (const bool big_endian : {false, true}) {
    const auto bytes = MoBytes(messages, big_endian);
    const MoCatalogue catalogue(bytes);
    EXPECT_EQ(catalogue.size(), 2u) << "the header is no message";
    EXPECT_EQ(catalogue.Find("Exit"), "&Beenden");
    EXPECT_EQ(catalogue.Find("Run"), "Ausführen");
    EXPECT_EQ(catalogue.Find("Move "), std::nullopt);
    EXPECT_EQ(catalogue.Find(""), std::nullopt);
  }
}

TEST(MoCatalogue, IsEmptyForJunk) {
  const auto good = MoBytes({{"Exit", "&Beenden"}});
  auto bad_magic = good;
  bad_magic[0] = 0;
  auto string_outside = good;
  // With one message the entry at 28 holds the length and at 32 the offset. The low byte, 44,
  // becomes 255, and there are 58 bytes in all.
  string_outside[32] = 0xFF;  // the first message's offset, far past the end
  auto no_nul = good;
  no_nul.pop_back();  // the last string loses its NUL
  auto huge_count = good;
  // The highest byte of the count, which stands at 8 to 11: 1 becomes 0x7F000001, and eight bytes
  // for each message no longer fit in 32 bits, so a size worked out in 32 bits would wrap round.
  huge_count[11] = 0x7F;
  // Ends inside the 28-byte header.
  const std::vector<unsigned char> short_bytes(good.begin(), good.begin() + 20);
  for (const auto& junk : {bad_magic, string_outside, no_nul, huge_count, short_bytes, std::vector<unsigned char>{}}) {
    const MoCatalogue catalogue(junk);
    EXPECT_EQ(catalogue.size(), 0u);
    EXPECT_EQ(catalogue.Find("Exit"), std::nullopt);
  }
  EXPECT_EQ(MoCatalogue(good).Find("Exit"), "&Beenden");
}

TEST(MoCatalogue, LeavesOutTextsWithAContextOrPluralForms) {
  // The literal is broken after \x04 because the E of Exit would be read as another hex digit. The
  // lengths 10 and 13 are given because a std::string made from a bare literal ends at its first
  // NUL.
  const auto bytes = MoBytes({{std::string("menu\x04") + "Exit", "&Beenden"},
                              {std::string("file\0files", 10), std::string("Datei\0Dateien", 13)}});
  EXPECT_EQ(MoCatalogue(bytes).size(), 0u);
}

using namespace std::string_view_literals;

TEST(TableCatalogue, FindsEachEnglishTextsTranslationInItsPlace) {
  // The sv suffix keeps the embedded NULs, which end each text. The two NULs in a row leave "Move
  // " an empty translation: it holds its place and counts in size(), but is not found.
  const auto english = "About\0Exit\0Move \0Run\0"sv;
  const TableCatalogue catalogue(english, "Über\0&Beenden\0\0Ausführen\0"sv);
  EXPECT_EQ(catalogue.size(), 4u);
  EXPECT_EQ(catalogue.Find("About"), "Über");
  EXPECT_EQ(catalogue.Find("Exit"), "&Beenden");
  EXPECT_EQ(catalogue.Find("Run"), "Ausführen");
  EXPECT_EQ(catalogue.Find("Move "), std::nullopt) << "an empty translation: English";
  // Neither the beginning of a text nor a text with more after it is taken for the text itself;
  // "A" and "Zebra" fall before the first and after the last.
  for (const std::string_view missing : {""sv, "Abou"sv, "Exit "sv, "Zebra"sv, "A"sv})
    EXPECT_EQ(catalogue.Find(missing), std::nullopt) << missing;
}

TEST(TableCatalogue, IsEmptyForJunk) {
  const std::pair<std::string_view, std::string_view> junk[] = {
      {"Exit\0Run\0"sv, "&Beenden\0"sv},           // a translation short
      {"Exit\0Run\0"sv, "&Beenden\0Ausführen"sv},  // the last without its NUL
      {"Exit\0Run"sv, "&Beenden\0Ausführen\0"sv},
      {"Run\0Exit\0"sv, "Ausführen\0&Beenden\0"sv},  // out of order
      {"Exit\0Exit\0"sv, "&Beenden\0&Beenden\0"sv},  // twice
  };
  // One fault empties the whole table: where just the last text is wrong, "Exit" is not found
  // either, since a translation out of its place would be shown for another text.
  for (const auto& [english, translations] : junk) {
    const TableCatalogue catalogue(english, translations);
    EXPECT_EQ(catalogue.size(), 0u) << english;
    EXPECT_EQ(catalogue.Find("Exit"), std::nullopt) << english;
  }
  EXPECT_EQ(TableCatalogue("Exit\0Run\0"sv, "&Beenden\0Ausführen\0"sv).Find("Run"), "Ausführen");
}

}  // namespace
}  // namespace quorvast
