// The names a typed line has replaced before it is opened, by each system's rules,
// and what reaches the shell of each: the file and the parameters expanded, a
// terminal's line as typed.
#include "command/expansion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/argument_split.h"
#include "platform/completion_sources.h"

namespace quorvast {
namespace {

// An environment and a home folder, and nothing to list.
class FakeEnvironment final : public CompletionSources {
 public:
  // The rules are kept by reference, so the object passed here must outlive the environment.
  explicit FakeEnvironment(const CompletionRules& rules) : rules_(rules) {}
  const CompletionRules& rules() const override { return rules_; }
  // An unset name gives nullopt and a name set to nothing gives an empty string. The cases below
  // need the two kept apart: "%EMPTY%" vanishes while "%NOPE%" stays as typed.
  std::optional<std::string> Variable(const std::string& name) const override {
    const auto found = kVariables.find(name);
    return found == kVariables.end() ? std::nullopt : std::optional(found->second);
  }
  std::string HomeFolder() const override { return home; }
  std::string ProgramSearchPath() const override { return {}; }
  std::vector<std::string> RegisteredPrograms() const override { return {}; }
  void List(ListingRequest, ListingReceiver&) override {}
  void Forget(const ListingReceiver&) override {}
  void FoldersMayHaveChanged() override {}

  // Public and changeable so that a test can clear it. It is separate from the HOME entry in
  // kVariables: a tilde takes this value, "$HOME" takes the map's.
  std::string home = "/home/ann";

 private:
  inline static const std::map<std::string, std::string> kVariables{
      {"USERPROFILE", "C:\\Users\\Ann"}, {"HOME", "/home/ann"}, {"SPACED", "a b"},
      {"QUOTES", "it's \"x\" \\"},       {"EMPTY", ""},         {"A_1", "one"}};
  const CompletionRules& rules_;
};

struct ExpandCase {
  // Ends up as part of the test's name, so it must be unique within its suite and hold only
  // letters, digits and underscores.
  const char* name;
  std::string text;
  std::string expanded;
};

// GoogleTest finds this by the argument's type. Without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

class PercentNamesTest : public testing::TestWithParam<ExpandCase> {};

TEST_P(PercentNamesTest, ReplacesTheSetVariables) {
  const FakeEnvironment environment(kWindowsCompletion);
  EXPECT_EQ(ExpandPercentNames(GetParam().text, environment), GetParam().expanded);
}

// In "%NOPE%A_1%" the first two percents enclose an unset name, so "%NOPE" is passed on as typed.
// The second percent is then free to open "%A_1%", which gives "one", and the result is
// "%NOPEone". A percent with no partner, or two with nothing between them, stays.
INSTANTIATE_TEST_SUITE_P(
    Lines, PercentNamesTest,
    testing::Values(ExpandCase{"Plain", "notepad x.txt", "notepad x.txt"},
                    ExpandCase{"Variable", "%USERPROFILE%\\notes.txt", "C:\\Users\\Ann\\notes.txt"},
                    ExpandCase{"TwoAndText", "a%A_1%b%A_1%c", "aonebonec"},
                    ExpandCase{"UnknownStaysAsTyped", "%NOPE%\\x", "%NOPE%\\x"},
                    ExpandCase{"UnknownsSecondPercentOpensTheNext", "%NOPE%A_1%", "%NOPEone"},
                    ExpandCase{"EmptyNameStays", "100%% sure", "100%% sure"},
                    ExpandCase{"LeftOpenStays", "50% off %A_1", "50% off %A_1"},
                    ExpandCase{"EmptyValue", "[%EMPTY%]", "[]"},
                    ExpandCase{"DollarIsNothingHere", "$HOME ~/x", "$HOME ~/x"}),
    [](const testing::TestParamInfo<ExpandCase>& param_info) { return std::string(param_info.param.name); });

struct WordsCase {
  const char* name;
  std::string text;
  std::string raw;    // for a program's name
  std::string split;  // for parameters that are split afterwards
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ShellWordsTest : public testing::TestWithParam<WordsCase> {};

// Both forms are checked from the same text. They differ only where a value itself holds quotes or
// backslashes: Raw inserts it as it is, Split escapes it so that a later splitting gives the same
// characters back.
TEST_P(ShellWordsTest, ReplacesHomeAndVariablesAsAShellWould) {
  const FakeEnvironment environment(kLinuxCompletion);
  EXPECT_EQ(ExpandShellWords(GetParam().text, environment, ShellWords::Raw), GetParam().raw);
  EXPECT_EQ(ExpandShellWords(GetParam().text, environment, ShellWords::Split), GetParam().split);
}

// A name runs as far as its characters allow: "$A_1y" asks for the unset A_1y and gives nothing,
// while "${A_1}y" gives "oney". An apostrophe inside double quotes opens no single quotes, so the
// "$A_1" after "\"'\"" is still replaced. In the Split form the apostrophe of QUOTES gets a
// backslash outside quotes only, because within double quotes a shell would keep that backslash.
// The blank in SPACED is never escaped, so unquoted it parts two arguments.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShellWordsTest,
    testing::Values(
        WordsCase{"Plain", "ls -l", "ls -l", "ls -l"}, WordsCase{"HomeAlone", "~", "/home/ann", "/home/ann"},
        WordsCase{"HomeFolder", "~/bin/tool", "/home/ann/bin/tool", "/home/ann/bin/tool"},
        WordsCase{"HomeInALaterWord", "a ~/x\t~", "a /home/ann/x\t/home/ann", "a /home/ann/x\t/home/ann"},
        WordsCase{"TildeNotAtAWordsStart", "a~/x x~ ~user", "a~/x x~ ~user", "a~/x x~ ~user"},
        WordsCase{"QuotedTildeStays", "'~' \"~/x\" \\~", "'~' \"~/x\" \\~", "'~' \"~/x\" \\~"},
        WordsCase{"Variable", "$HOME/x ${A_1}y $A_1y", "/home/ann/x oney ", "/home/ann/x oney "},
        WordsCase{"UnsetIsEmpty", "[$NOPE${NOPE}]", "[]", "[]"},
        WordsCase{"InDoubleQuotes", "\"$A_1\"", "\"one\"", "\"one\""},
        WordsCase{"InSingleQuotesStays", "'$A_1 ${A_1}' \"'\"$A_1", "'$A_1 ${A_1}' \"'\"one", "'$A_1 ${A_1}' \"'\"one"},
        WordsCase{"EscapedStays", "\\$A_1 \"\\$A_1\"", "\\$A_1 \"\\$A_1\"", "\\$A_1 \"\\$A_1\""},
        WordsCase{"NoNameStays", "$ $1 $- ${ ${A_1 ${}", "$ $1 $- ${ ${A_1 ${}", "$ $1 $- ${ ${A_1 ${}"},
        WordsCase{"ValuesQuotesStayThemselves", "$QUOTES \"$QUOTES\"", "it's \"x\" \\ \"it's \"x\" \\\"",
                  "it\\'s \\\"x\\\" \\\\ \"it's \\\"x\\\" \\\\\""},
        WordsCase{"ValuesBlanksPartArgumentsOutsideQuotes", "$SPACED \"$SPACED\"", "a b \"a b\"", "a b \"a b\""}),
    [](const testing::TestParamInfo<WordsCase>& param_info) { return std::string(param_info.param.name); });

// What a program is given: the parameters expanded, then split into its arguments.
TEST(ShellWords, TheHomeFolderIsOneWordWhateverItHoldsAndAnUnquotedValueIsSplit) {
  FakeEnvironment environment(kLinuxCompletion);
  environment.home = "/home/John Smith\tJr\n'x\"";
  const std::string home = environment.home;
  const auto arguments = [&](std::string_view parameters) {
    return SplitArguments(ExpandShellWords(parameters, environment, ShellWords::Split));
  };
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(arguments("~/notes.txt ~ x"), (Arguments{home + "/notes.txt", home, "x"}));
  EXPECT_EQ(arguments("$SPACED \"$SPACED\" ${SPACED}x"), (Arguments{"a", "b", "a b", "a", "bx"}));
  EXPECT_EQ(arguments("$QUOTES"), (Arguments{"it's", "\"x\"", "\\"})) << "split on blanks, its quotes themselves";
}

TEST(ShellWords, AnUnknownHomeLeavesTheWordEmpty) {
  FakeEnvironment environment(kLinuxCompletion);
  // HOME is still set in the variables, so the result "/x" shows that a tilde does not fall back
  // on it.
  environment.home.clear();
  EXPECT_EQ(ExpandShellWords("~/x", environment, ShellWords::Raw), "/x");
}

// Notes what reaches it, and answers each call with a failure that names it, so that
// the wrapper is seen to hand the answer back whole.
class NotingShell final : public Shell {
 public:
  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override {
    return Note("open [" + file + "] [" + parameters.value_or("<none>") + "]");
  }
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override {
    return Note("elevated [" + file + "] [" + parameters.value_or("<none>") + "]");
  }
  OpenOutcome OpenInTerminal(const std::string& line) override { return Note("terminal [" + line + "]"); }
  std::vector<std::string> calls;

 private:
  OpenOutcome Note(std::string call) {
    // The call must be copied into the list before the next line moves it into the answer. The
    // answer and the list then hold the same text, which the test compares.
    calls.push_back(call);
    return {OpenResult::Failed, std::move(call)};
  }
};

TEST(ExpandingShell, ExpandsTheFileAndTheParametersButNotATerminalsLine) {
  struct System {
    const CompletionRules& rules;
    const char* file;
    const char* parameters;
    // What should reach the inner shell, in the order in which the test makes its four calls.
    std::vector<std::string> calls;
  };
  // The parameters take the Split form, as the escaped value of QUOTES in the Linux calls shows.
  // The terminal's line carries both "%A_1%" and "$A_1", so an expansion by either system's rules
  // would be noticed.
  for (const System& system :
       {System{kWindowsCompletion,
               "%USERPROFILE%\\x.exe",
               "%A_1% %NOPE%",
               {"open [C:\\Users\\Ann\\x.exe] [one %NOPE%]", "elevated [C:\\Users\\Ann\\x.exe] [one %NOPE%]",
                "open [C:\\Users\\Ann\\x.exe] [<none>]", "terminal [%A_1% $A_1]"}},
        System{kLinuxCompletion,
               "~/x",
               "$A_1 '$A_1' $QUOTES",
               {"open [/home/ann/x] [one '$A_1' it\\'s \\\"x\\\" \\\\]",
                "elevated [/home/ann/x] [one '$A_1' it\\'s \\\"x\\\" \\\\]", "open [/home/ann/x] [<none>]",
                "terminal [%A_1% $A_1]"}}}) {
    const FakeEnvironment environment(system.rules);
    NotingShell shell;
    ExpandingShell expanding(shell, environment);
    // A braced list is evaluated from left to right, so the calls are noted in the order written
    // here. Function arguments in parentheses would not promise that.
    const std::vector<OpenOutcome> answers{expanding.Open(system.file, std::string(system.parameters)),
                                           expanding.OpenElevated(system.file, std::string(system.parameters)),
                                           expanding.Open(system.file, std::nullopt),
                                           expanding.OpenInTerminal("%A_1% $A_1")};
    EXPECT_EQ(shell.calls, system.calls);
    // Has to stop the test on a mismatch, because the loop below uses one index for both vectors.
    ASSERT_EQ(answers.size(), shell.calls.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
      EXPECT_EQ(answers[i], (OpenOutcome{OpenResult::Failed, shell.calls[i]}));
    }
  }
}

}  // namespace
}  // namespace quorvast
