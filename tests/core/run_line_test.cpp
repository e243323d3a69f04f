// The run action over a shell that notes what it is asked: Enter, Ctrl+Shift+Enter
// and Ctrl+Enter take the same steps but for the shell's call, every failure (no
// terminal too) comes with the shell's reason, and a declined elevation is no error.
#include "command/run_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell.h"

namespace quorvast {
namespace {

// The second text is a prefix: "could not run: " and the shell's "no access" give "could not run:
// no access". The first is the whole message, with nothing added.
const RunMessages kMessages{"not found", "could not run: "};

// Opens nothing. It gives one fixed answer to whatever it is asked and keeps the calls in order,
// so a test can check how many there were as well as what they said.
class NotingShell final : public Shell {
 public:
  // Only Failed carries a reason, so the other answers must lead to an outcome whose reason is
  // empty.
  explicit NotingShell(OpenResult answer) : answer_{answer, answer == OpenResult::Failed ? "no access" : ""} {}
  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override {
    calls.push_back("open " + file + " " + parameters.value_or("<none>"));
    return answer_;
  }
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override {
    calls.push_back("elevated " + file + " " + parameters.value_or("<none>"));
    return answer_;
  }
  // Takes the line undivided, where the two calls above take the file and its parameters apart.
  OpenOutcome OpenInTerminal(const std::string& line) override {
    calls.push_back("terminal " + line);
    return answer_;
  }
  std::vector<std::string> calls;

 private:
  OpenOutcome answer_;
};

// Enter, Ctrl+Shift+Enter, Ctrl+Enter.
enum class Way { Normal, Elevated, Terminal };

// The run action of `way`.
RunOutcome RunLineBy(Way way, std::string_view line, Shell& shell) {
  switch (way) {
    case Way::Normal: return RunLine(line, shell);
    case Way::Elevated: return RunLineElevated(line, shell);
    case Way::Terminal: return RunLineInTerminal(line, shell);
  }
  // Reached only by a value outside the three enumerators, since each case above returns.
  return {};
}

struct RunCase {
  const char* name;
  Way way;
  OpenResult answer;
  RunOutcome outcome;
  std::string message;  // what the box tells the user
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunLineTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunLineTest, AsksTheShellAndSaysWhatHappened) {
  const RunCase& c = GetParam();
  NotingShell shell(c.answer);
  const RunOutcome outcome = RunLineBy(c.way, " tool  a b ", shell);
  // The line goes in with a space at either end and two after "tool". The note joins file and
  // parameters with one space, so two spaces in "open tool  a b" mean that the split used up one
  // and kept the other.
  const char* const call = c.way == Way::Normal     ? "open tool  a b"
                           : c.way == Way::Elevated ? "elevated tool  a b"
                                                    : "terminal tool  a b";  // the trimmed line, whole
  // Comparing the whole list also catches a second call, such as another try after a failure.
  EXPECT_EQ(shell.calls, std::vector<std::string>{call});
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(RunMessage(outcome, kMessages), c.message);
  EXPECT_TRUE(RecordsLine(outcome.result)) << "every line that went to the shell is recorded";
}

const RunOutcome kStarted{RunResult::Started, ""};
const RunOutcome kNotFound{RunResult::NotFound, ""};
const RunOutcome kFailed{RunResult::Failed, "no access"};

// A declined elevation expects the same outcome as a start: no message, and the line still
// recorded. The case names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, RunLineTest,
    testing::Values(RunCase{"Started", Way::Normal, OpenResult::Started, kStarted, ""},
                    RunCase{"NotFound", Way::Normal, OpenResult::NotFound, kNotFound, "not found"},
                    RunCase{"Failed", Way::Normal, OpenResult::Failed, kFailed, "could not run: no access"},
                    RunCase{"ElevatedStarted", Way::Elevated, OpenResult::Started, kStarted, ""},
                    RunCase{"ElevatedNotFound", Way::Elevated, OpenResult::NotFound, kNotFound, "not found"},
                    RunCase{"ElevatedFailed", Way::Elevated, OpenResult::Failed, kFailed, "could not run: no access"},
                    RunCase{"ElevationDeclined", Way::Elevated, OpenResult::Declined, kStarted, ""},
                    RunCase{"TerminalStarted", Way::Terminal, OpenResult::Started, kStarted, ""},
                    RunCase{"NoTerminal", Way::Terminal, OpenResult::Failed, kFailed, "could not run: no access"}),
    [](const testing::TestParamInfo<RunCase>& param_info) { return std::string(param_info.param.name); });

struct WordCase {
  const char* name;
  const char* line;
  RunResult result;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class RunLineWordTest : public testing::TestWithParam<WordCase> {};

// The same for every way of running: the shell is not asked, nothing is said or recorded.
TEST_P(RunLineWordTest, AsksNothingOfTheShell) {
  const WordCase& c = GetParam();
  for (const Way way : {Way::Normal, Way::Elevated, Way::Terminal}) {
    // A new shell for each way, so its list starts empty. It would answer Started, so a line
    // wrongly passed on would not be hidden by a failure.
    NotingShell shell(OpenResult::Started);
    const RunOutcome outcome = RunLineBy(way, c.line, shell);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(outcome, (RunOutcome{c.result, ""}));
    EXPECT_EQ(RunMessage(outcome, kMessages), "");
    EXPECT_FALSE(RecordsLine(outcome.result));
  }
}

// " EXIT " gives Exit, so spaces around the word and its case do not count. "setup" ends as
// Nothing, just as an empty or blank line does.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunLineWordTest,
    testing::Values(WordCase{"Empty", "", RunResult::Nothing}, WordCase{"Blank", "  ", RunResult::Nothing},
                    WordCase{"Setup", "setup", RunResult::Nothing}, WordCase{"Exit", " EXIT ", RunResult::Exit},
                    WordCase{"ExitLower", "exit", RunResult::Exit}),
    [](const testing::TestParamInfo<WordCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast
