/*
 * Checks where deleting the word before the caret would begin. A row gives a text and a caret,
 * WordStartBefore turns them into an offset, and the text up to that offset must be what the row
 * says is left.
 */
#include "text/word.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvast {
namespace {

struct WordCase {
  const char* name;
  std::string text;
  std::size_t caret;
  std::string left;  // what stays before the caret once the word is deleted
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class WordStartTest : public testing::TestWithParam<WordCase> {};

TEST_P(WordStartTest, FindsTheStartOfTheWordBeforeTheCaret) {
  const WordCase& c = GetParam();
  const std::size_t start = WordStartBefore(c.text, c.caret);
  // Comes first and ends the test on failure, as substr throws when its start lies past the end.
  ASSERT_LE(start, c.text.size());
  EXPECT_EQ(c.text.substr(0, start), c.left) << "[" << c.text << "] at " << c.caret;
}

// Carets count bytes: "a/" and two characters of three bytes end at 8. In "abc def  " at 9 the two
// blanks are passed, then "def", which gives 4. A run of punctuation goes by itself, and a caret
// past the end counts as the end.
INSTANTIATE_TEST_SUITE_P(
    Lines, WordStartTest,
    testing::Values(WordCase{"Empty", "", 0, ""}, WordCase{"CaretAtTheStart", "abc", 0, ""},
                    WordCase{"OneWord", "notepad", 7, ""}, WordCase{"LastOfTwo", "notepad readme", 14, "notepad "},
                    WordCase{"BlanksGoWithTheWord", "notepad  \t ", 11, ""},
                    WordCase{"BlanksBeforeTheCaretThenTheWord", "abc def  ", 9, "abc "},
                    WordCase{"InsideAWord", "notepad readme", 11, "notepad "},
                    WordCase{"ExtensionFirst", "C:\\tools\\x.txt", 14, "C:\\tools\\x."},
                    WordCase{"PunctuationRunAlone", "C:\\tools\\x.", 11, "C:\\tools\\x"},
                    WordCase{"SeparatorsTogether", "/usr/bin//", 10, "/usr/bin"},
                    WordCase{"DashedOption", "ls --all", 8, "ls --"},
                    WordCase{"UnderscoreAndDigits", "run my_tool2", 12, "run "},
                    WordCase{"NonAsciiIsWord", "open caf\xC3\xA9", 9, "open "},
                    WordCase{"NonAsciiBetweenSeparators", "a/\xE7\xAC\x94\xE8\xAE\xB0", 8, "a/"},
                    WordCase{"CaretPastTheEnd", "abc def", 99, "abc "}, WordCase{"OnlyBlanks", "   ", 3, ""}),
    [](const testing::TestParamInfo<WordCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast
