/*
 * Checks how one typed line is sorted into a blank, a keyword or a launch, and how a launch is
 * split into a file and its parameters. The table compares whole LineCommand values, built by
 * Launch or taken from the shared constants. Separate tests then pin down absent parameters and
 * the trimming of spaces.
 */
#include "command/line_command.h"

#include <gtest/gtest.h>

#include "text/trim.h"

namespace quorvast {
namespace {

struct LineCase {
  const char* name;
  std::string text;
  LineCommand expected;
};

// With one argument the parameters are absent, which is not the same as an empty string.
LineCommand Launch(std::string file, std::optional<std::string> parameters = std::nullopt) {
  return {LineKind::Launch, std::move(file), std::move(parameters)};
}

constexpr LineCommand kBlank{LineKind::Blank, {}, std::nullopt};
// A keyword leaves the file empty; the kind alone carries the meaning.
const LineCommand kExit{LineKind::ExitWord, {}, std::nullopt};
const LineCommand kSetup{LineKind::SetupWord, {}, std::nullopt};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ParseLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ParseLineTest, InterpretsTheLine) {
  const LineCase& c = GetParam();
  EXPECT_EQ(ParseLine(c.text), c.expected) << "line: [" << c.text << "]";
}

// "  notepad   readme.txt  " loses its outer spaces and is split at the first space left, so two
// of the three inner spaces stay in the parameters. Keywords have to fill the whole trimmed line,
// and a tab is not trimmed, so "exit\t" is a launch. The literal for the long s is broken in two
// because a hex escape would otherwise take the following "e" as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    testing::Values(
        LineCase{"Empty", "", kBlank}, LineCase{"SpacesOnly", "     ", kBlank},
        LineCase{"TabIsNotBlank", "\t", Launch("\t")}, LineCase{"ExitLower", "exit", kExit},
        LineCase{"ExitMixed", "eXiT", kExit}, LineCase{"ExitWithSpaces", "   EXIT  ", kExit},
        LineCase{"ExitWithDotlessI", "ex\xC4\xB1t", kExit},
        LineCase{"ExitNowIsALaunch", "exit now", Launch("exit", "now")},
        LineCase{"ExitWithTabIsALaunch", "exit\t", Launch("exit\t")}, LineCase{"Setup", "Setup", kSetup},
        LineCase{"SetupWithLongS",
                 "\xC5\xBF"
                 "etup",
                 kSetup},
        LineCase{"SetupAndMore", "setup x", Launch("setup", "x")},
        LineCase{"ExitedIsNoKeyword", "exited", Launch("exited")},
        LineCase{"NameAndParameters", "notepad readme.txt", Launch("notepad", "readme.txt")},
        LineCase{"ExtraSpacesKeptInParameters", "  notepad   readme.txt  ", Launch("notepad", "  readme.txt")},
        LineCase{"UnquotedPathWithSpace", "C:\\Program Files\\tool.exe", Launch("C:\\Program", "Files\\tool.exe")},
        LineCase{"QuotesAreNotUnderstood", "\"C:\\a b\\x.exe\" -q", Launch("\"C:\\a", "b\\x.exe\" -q")},
        LineCase{"TabInsideAName", "notepad\tx.txt", Launch("notepad\tx.txt")},
        LineCase{"NameAloneHasNoParameters", "notepad", Launch("notepad")},
        LineCase{"TrailingSpaceGivesNoParameters", "notepad ", Launch("notepad")},
        LineCase{"ControlCharacters", "a\x01\x7f b\r\n", Launch("a\x01\x7f", "b\r\n")},
        LineCase{"UnicodeName", "\xE7\xAC\x94\xE8\xAE\xB0 \xF0\x9F\x98\x80",
                 Launch("\xE7\xAC\x94\xE8\xAE\xB0", "\xF0\x9F\x98\x80")}),
    [](const testing::TestParamInfo<LineCase>& param_info) { return std::string(param_info.param.name); });

TEST(ParseLine, NameAloneHasAbsentNotEmptyParameters) {
  EXPECT_FALSE(ParseLine("notepad").parameters.has_value());
  // ASSERT stops the test here if the parameters are absent, before one is dereferenced.
  ASSERT_TRUE(ParseLine("notepad x").parameters.has_value());
  EXPECT_EQ(*ParseLine("a  b").parameters, " b");
}

TEST(TrimSpaces, RemovesSpacesOnly) {
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("\t a \t"), "\t a \t");
  EXPECT_EQ(TrimSpaces("   "), "");
}

}  // namespace
}  // namespace quorvast
