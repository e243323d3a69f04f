/*
 * Checks SplitArguments against a table of parameter texts and the arguments expected of each. One
 * parameterized test runs once for each row, and the row's name becomes the test's name. Together
 * the rows set the rules: blanks separate only outside quotes, quoted and plain pieces that touch
 * join into one argument, and shell expansions and operators stay plain text.
 */
#include "command/argument_split.h"

#include <gtest/gtest.h>

namespace quorvast {
namespace {

// GoogleTest accepts only ASCII letters, digits and underscores in `name`, and each row needs a
// name of its own.
struct SplitCase {
  const char* name;
  std::string parameters;
  std::vector<std::string> arguments;
};

// GoogleTest finds this by its signature; without it a failing row would be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitArgumentsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgumentsTest, SplitsAsTheShellQuotes) {
  const SplitCase& c = GetParam();
  // The brackets make blanks at either end visible in a failure.
  EXPECT_EQ(SplitArguments(c.parameters), c.arguments) << "parameters: [" << c.parameters << "]";
}

// The texts carry C++ escapes on top of the shell's. EscapedQuoteBetweenSingleQuotes reads
// 'don'\''t': the quoted don, an escaped quote and the quoted t join into don't.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitArgumentsTest,
    testing::Values(
        // Separators.
        SplitCase{"Empty", "", {}}, SplitCase{"BlanksOnly", " \t\n ", {}},
        SplitCase{"OneWord", "readme.txt", {"readme.txt"}}, SplitCase{"TwoWords", "a b", {"a", "b"}},
        SplitCase{"RunsOfBlanksCountOnce", "  a   b  ", {"a", "b"}},
        SplitCase{"TabsAndNewlinesSeparate", "a\tb\nc", {"a", "b", "c"}},
        // Single quotes.
        SplitCase{"SingleQuotesKeepBlanks", "'b c'", {"b c"}},
        SplitCase{"SingleQuotesKeepBackslashes", "'a\\b\\'", {"a\\b\\"}},
        SplitCase{"SingleQuotesKeepDoubleQuotes", "'\"'", {"\""}},
        SplitCase{"EscapedQuoteBetweenSingleQuotes", "'don'\\''t'", {"don't"}},
        // Double quotes.
        SplitCase{"DoubleQuotesKeepBlanks", "\"b  c\"", {"b  c"}},
        SplitCase{"EscapedDoubleQuote", "\"d\\\"e\"", {"d\"e"}},
        SplitCase{"BackslashEscapesOnlyFiveInDoubleQuotes", "\"\\$ \\` \\\\ \\a\"", {"$ ` \\ \\a"}},
        SplitCase{"DoubleQuotesKeepSingleQuotes", "\"it's\"", {"it's"}},
        // Backslash outside quotes.
        SplitCase{"BackslashKeepsABlank", "a\\ b", {"a b"}}, SplitCase{"BackslashKeepsAQuote", "\\'x", {"'x"}},
        SplitCase{"BackslashKeepsABackslash", "\\\\", {"\\"}}, SplitCase{"BackslashNewlineIsRemoved", "a\\\nb", {"ab"}},
        SplitCase{"BackslashNewlineInDoubleQuotesIsRemoved", "\"a\\\nb\"", {"ab"}},
        SplitCase{"TrailingBackslashStays", "abc\\", {"abc\\"}},
        // Joining and empty arguments.
        SplitCase{"PiecesJoin", "a'b'\"c\"d", {"abcd"}}, SplitCase{"EmptySingleQuotes", "''", {""}},
        SplitCase{"EmptyDoubleQuotes", "\"\"", {""}}, SplitCase{"EmptyBetweenWords", "a '' b", {"a", "", "b"}},
        // Open quotes run to the end.
        SplitCase{"OpenSingleQuote", "x 'open  end", {"x", "open  end"}},
        SplitCase{"OpenDoubleQuote", "\"open \\\"x", {"open \"x"}}, SplitCase{"ApostropheInAWord", "it's", {"its"}},
        // No expansion, no operators, no comments.
        SplitCase{"NoExpansion",
                  "$HOME *.txt ~ `date` $(ls) {a,b} [x]",
                  {"$HOME", "*.txt", "~", "`date`", "$(ls)", "{a,b}", "[x]"}},
        SplitCase{"NoOperators", "a;b|c&d>e<f (g)", {"a;b|c&d>e<f", "(g)"}},
        SplitCase{"NoComments", "#x y", {"#x", "y"}}, SplitCase{"NoAssignments", "A=1 b", {"A=1", "b"}},
        // Text outside ASCII passes through.
        SplitCase{
            "Unicode", "h\xC3\xA9llo '\xE7\xAC\x94 \xE8\xAE\xB0'", {"h\xC3\xA9llo", "\xE7\xAC\x94 \xE8\xAE\xB0"}}),
    [](const testing::TestParamInfo<SplitCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast
