// The run action over a shell and a box that note what they are asked: Enter,
// Ctrl+Shift+Enter and Ctrl+Enter take the same steps but for the shell's call, every
// failure (no terminal too) is said with the shell's reason, and a declined elevation
// is no error.
#include "command/run_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell.h"

namespace quorvast {
namespace {

const RunMessages kMessages{"not found", "could not run: "};

class NotingShell final : public Shell {
 public:
  explicit NotingShell(OpenResult answer) : answer_{answer, answer == OpenResult::Failed ? "no access" : ""} {}
  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override {
    calls.push_back("open " + file + " " + parameters.value_or("<none>"));
    return answer_;
  }
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override {
    calls.push_back("elevated " + file + " " + parameters.value_or("<none>"));
    return answer_;
  }
  OpenOutcome OpenInTerminal(const std::string& line) override {
    calls.push_back("terminal " + line);
    return answer_;
  }
  std::vector<std::string> calls;

 private:
  OpenOutcome answer_;
};

class NotingBox final : public RunTarget {
 public:
  void CloseBox() override { steps.push_back("close"); }
  void ShowMessage(std::string_view text) override { steps.push_back("message " + std::string(text)); }
  void Record(std::string_view line) override { steps.push_back("record " + std::string(line)); }
  void ClearText() override { steps.push_back("clear"); }
  std::vector<std::string> steps;
};

// Enter, Ctrl+Shift+Enter, Ctrl+Enter.
enum class Way { Normal, Elevated, Terminal };

// The run action of `way`.
void RunLineBy(Way way, std::string_view line, RunTarget& box, Shell& shell) {
  switch (way) {
    case Way::Normal: RunLine(line, box, shell, kMessages); break;
    case Way::Elevated: RunLineElevated(line, box, shell, kMessages); break;
    case Way::Terminal: RunLineInTerminal(line, box, shell, kMessages); break;
  }
}

struct RunCase {
  const char* name;
  Way way;
  OpenResult answer;
  std::vector<std::string> steps;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunLineTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunLineTest, AsksTheShellThenReportsRecordsAndClears) {
  const RunCase& c = GetParam();
  NotingShell shell(c.answer);
  NotingBox box;
  RunLineBy(c.way, " tool  a b ", box, shell);
  const char* const call = c.way == Way::Normal     ? "open tool  a b"
                           : c.way == Way::Elevated ? "elevated tool  a b"
                                                    : "terminal tool  a b";  // the trimmed line, whole
  EXPECT_EQ(shell.calls, std::vector<std::string>{call});
  EXPECT_EQ(box.steps, c.steps);
}

const std::vector<std::string> kRecordedAndCleared{"record  tool  a b ", "clear"};
const std::vector<std::string> kReportedRecordedAndCleared{"message not found", "record  tool  a b ", "clear"};
const std::vector<std::string> kFailureSaidRecordedAndCleared{"message could not run: no access", "record  tool  a b ",
                                                              "clear"};

INSTANTIATE_TEST_SUITE_P(
    Answers, RunLineTest,
    testing::Values(RunCase{"Started", Way::Normal, OpenResult::Started, kRecordedAndCleared},
                    RunCase{"NotFound", Way::Normal, OpenResult::NotFound, kReportedRecordedAndCleared},
                    RunCase{"Failed", Way::Normal, OpenResult::Failed, kFailureSaidRecordedAndCleared},
                    RunCase{"ElevatedStarted", Way::Elevated, OpenResult::Started, kRecordedAndCleared},
                    RunCase{"ElevatedNotFound", Way::Elevated, OpenResult::NotFound, kReportedRecordedAndCleared},
                    RunCase{"ElevatedFailed", Way::Elevated, OpenResult::Failed, kFailureSaidRecordedAndCleared},
                    RunCase{"ElevationDeclined", Way::Elevated, OpenResult::Declined, kRecordedAndCleared},
                    RunCase{"TerminalStarted", Way::Terminal, OpenResult::Started, kRecordedAndCleared},
                    RunCase{"NoTerminal", Way::Terminal, OpenResult::Failed, kFailureSaidRecordedAndCleared}),
    [](const testing::TestParamInfo<RunCase>& param_info) { return std::string(param_info.param.name); });

TEST(RunLineElevated, KeywordsAndBlankLinesAreTheSameAsForEnter) {
  for (const char* line : {"  ", "setup", " EXIT "}) {
    for (const Way way : {Way::Elevated, Way::Terminal}) {
      NotingShell shell(OpenResult::Started);
      NotingBox other_box;
      NotingBox box;
      RunLineBy(way, line, other_box, shell);
      RunLine(line, box, shell, kMessages);
      EXPECT_TRUE(shell.calls.empty()) << line;
      EXPECT_EQ(other_box.steps, box.steps) << line;
    }
  }
}

}  // namespace
}  // namespace quorvast
