// The run action over a shell and a box that note what they are asked: Enter and
// Ctrl+Shift+Enter take the same steps but for the shell's call, every failure is
// said with the shell's reason, and a declined elevation is no error.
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

struct RunCase {
  const char* name;
  bool elevated;  // Ctrl+Shift+Enter, else Enter
  OpenResult answer;
  std::vector<std::string> steps;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunLineTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunLineTest, AsksTheShellThenReportsRecordsAndClears) {
  const RunCase& c = GetParam();
  NotingShell shell(c.answer);
  NotingBox box;
  const std::string line = " tool  a b ";
  if (c.elevated) {
    RunLineElevated(line, box, shell, kMessages);
  } else {
    RunLine(line, box, shell, kMessages);
  }
  EXPECT_EQ(shell.calls, std::vector<std::string>{(c.elevated ? "elevated" : "open") + std::string(" tool  a b")});
  EXPECT_EQ(box.steps, c.steps);
}

const std::vector<std::string> kRecordedAndCleared{"record  tool  a b ", "clear"};
const std::vector<std::string> kReportedRecordedAndCleared{"message not found", "record  tool  a b ", "clear"};
const std::vector<std::string> kFailureSaidRecordedAndCleared{"message could not run: no access", "record  tool  a b ",
                                                              "clear"};

INSTANTIATE_TEST_SUITE_P(
    Answers, RunLineTest,
    testing::Values(RunCase{"Started", false, OpenResult::Started, kRecordedAndCleared},
                    RunCase{"NotFound", false, OpenResult::NotFound, kReportedRecordedAndCleared},
                    RunCase{"Failed", false, OpenResult::Failed, kFailureSaidRecordedAndCleared},
                    RunCase{"ElevatedStarted", true, OpenResult::Started, kRecordedAndCleared},
                    RunCase{"ElevatedNotFound", true, OpenResult::NotFound, kReportedRecordedAndCleared},
                    RunCase{"ElevatedFailed", true, OpenResult::Failed, kFailureSaidRecordedAndCleared},
                    RunCase{"ElevationDeclined", true, OpenResult::Declined, kRecordedAndCleared}),
    [](const testing::TestParamInfo<RunCase>& param_info) { return std::string(param_info.param.name); });

TEST(RunLineElevated, KeywordsAndBlankLinesAreTheSameAsForEnter) {
  for (const char* line : {"  ", "setup", " EXIT "}) {
    NotingShell shell(OpenResult::Started);
    NotingBox elevated_box;
    NotingBox box;
    RunLineElevated(line, elevated_box, shell, kMessages);
    RunLine(line, box, shell, kMessages);
    EXPECT_TRUE(shell.calls.empty()) << line;
    EXPECT_EQ(elevated_box.steps, box.steps) << line;
  }
}

}  // namespace
}  // namespace quorvast
