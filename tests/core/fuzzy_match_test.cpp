#include "text/fuzzy_match.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvast {
namespace {

struct FuzzyCase {
  const char* typed;
  const char* name;
  bool matches;
  bool at_word_starts;
};

TEST(FuzzyMatchTest, FindsTheLettersInOrderAndTellsWordStarts) {
  const FuzzyCase cases[] = {
      {"fire", "Firefox Web Browser", true, true},
      {"vsc", "Visual Studio Code", true, true},
      {"code", "Visual Studio Code", true, true},
      {"lo wr", "LibreOffice Writer", true, true},
      {"lowr", "LibreOffice Writer", true, true},
      {"calc", "LibreOffice Calc", true, true},
      {"CALC", "calculator", true, true},
      {"fox", "Firefox", true, false},
      {"ffx", "Firefox", true, false},
      {"xof", "Firefox", false, false},
      {"firefoxx", "Firefox", false, false},
      {"edi",
       "\xC3\x89"
       "diteur de texte",
       true, true},  // É folds to e
      {"\xC3\xA9"
       "d",
       "Editor", true, true},                                 // é typed finds E
      {"gim", "GNU Image Manipulation Program", true, true},  // G, I(mage), M(anipulation)
      {"o w", "LibreOffice Writer", true, true},              // the O of the inner capital
      {"i re", "Firefox", true, false},                       // the letters are there, the words are not
      {"", "Firefox", false, false},
      {"   ", "Firefox", false, false},
      {"a", "", false, false},
      {"\xFF",
       "a\xFF"
       "b",
       true, false},  // a stray byte matches only itself
      {"\xFF", "ab", false, false},
  };
  for (const FuzzyCase& c : cases) {
    const auto score = FuzzyMatch(c.typed, c.name);
    ASSERT_EQ(score.has_value(), c.matches) << c.typed << " in " << c.name;
    if (score) {
      EXPECT_EQ(score->at_word_starts, c.at_word_starts) << c.typed << " in " << c.name;
    }
  }
}

TEST(FuzzyMatchTest, ScoresWordStartsRunsAndShortNamesHigher) {
  const auto Score = [](const char* typed, const char* name) {
    const auto score = FuzzyMatch(typed, name);
    EXPECT_TRUE(score) << typed << " in " << name;
    return score ? score->score : 0;
  };
  // A run of letters beats the same letters apart.
  EXPECT_GT(Score("term", "Terminal"), Score("term", "Text Editor Remote Manager"));
  // The start of the name beats a word inside it.
  EXPECT_GT(Score("files", "Files"), Score("files", "Disk Files"));
  // Of two names that begin alike, the shorter.
  EXPECT_GT(Score("calc", "Calculator"), Score("calc", "Calculator Extras Pack"));
  // Word starts beat letters found in the middle.
  EXPECT_GT(Score("sc", "Studio Code"), Score("sc", "Discord"));
}

TEST(FuzzyMatchTest, JunkOfAnyLengthIsBounded) {
  const std::string long_name(100000, 'a');
  const std::string long_typed(100000, 'a');
  const auto score = FuzzyMatch(long_typed, long_name);
  ASSERT_TRUE(score);  // only the first letters of each count
  EXPECT_TRUE(score->at_word_starts);
  EXPECT_FALSE(FuzzyMatch(long_typed, "aaa"));
}

TEST(FuzzyMatchTest, FoldsCaseAndLatinAccentsOnly) {
  EXPECT_EQ(FoldedLetters("\xC3\x85ngstr\xC3\xB6m \xC5\x81\xC3\xB3"
                          "d\xC5\xBA"),
            U"angstrom lodz");
  EXPECT_EQ(FoldedLetters("\xD0\x96"), U"\x0416");  // Cyrillic stays as it is
}

}  // namespace
}  // namespace quorvast
