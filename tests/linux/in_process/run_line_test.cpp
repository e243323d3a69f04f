// Enter in the box, what only Linux does: the program started directly with its
// arguments split as the shell quotes, detached. What both editions do is in
// tests/shared/run_action_test.cpp.
#include "command/run_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

using RunLineOnEnter = BoxTest;

// Processes of this one that have ended and not been waited for.
std::vector<pid_t> Zombies() {
  std::vector<pid_t> zombies;
  for (const pid_t child : ChildrenOf(getpid())) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) zombies.push_back(child);
    }
  }
  return zombies;
}

TEST_F(RunLineOnEnter, StartsTheProgramWithItsArgumentsSplitAsTheShellQuotes) {
  const std::string line = R"(recorder a 'b c' "d\"e" $HOME '$HOME' * x\ y)";
  Type(line);
  input().Keys({"Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); }));
  ASSERT_TRUE(records().WaitForCount(1));
  const Record record = records().Read().front();
  const std::string home = std::getenv("HOME");
  EXPECT_EQ(record.argv, (std::vector<std::string>{"recorder", "a", "b c", "d\"e", home, "$HOME", "*", "x y"}))
      << "a variable is replaced outside single quotes, and nothing else of a shell is done";
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{line});
}

// What the not-found message advises: the shell is a program like another, handed
// -c and the quoted command as two arguments, and it expands and runs the command.
TEST_F(RunLineOnEnter, ShDashCRunsAShellCommand) {
  Type(R"line(sh -c 'recorder "$((6 * 7))" $(echo two words) | cat')line");
  input().Keys({"Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); }));
  ASSERT_TRUE(records().WaitForCount(1));
  EXPECT_EQ(records().Read().front().argv, (std::vector<std::string>{"recorder", "42", "two", "words"}));
}

TEST_F(RunLineOnEnter, StartedProgramsAreDetachedAndInheritNothing) {
  // A descriptor that the box itself inherited, open across exec.
  const int inherited = open("/dev/null", O_RDONLY);
  ASSERT_GE(inherited, 3);
  RunLine("recorder");
  close(inherited);
  ASSERT_TRUE(records().WaitForCount(1));
  const Record record = records().Read().front();
  EXPECT_EQ(record.fds, (std::set<int>{0, 1, 2})) << "no descriptor of the box";
  EXPECT_EQ(record.stdin_target, "/dev/null");
  EXPECT_NE(record.ppid, getpid()) << "not the box's child";
  EXPECT_EQ(record.sid, record.pid) << "a session of its own";
  EXPECT_TRUE(Zombies().empty());
}

TEST_F(RunLineOnEnter, ExitWithParametersIsAProgram) {
  programs().AddRecorder("exit");
  RunLine("exit now");
  EXPECT_EQ(toolkit().end_requests, 0);
  ASSERT_TRUE(records().WaitForCount(1));
  EXPECT_EQ(records().Read().front().argv, (std::vector<std::string>{"exit", "now"}));
}

TEST_F(RunLineOnEnter, TrimsTheLineButRecordsItAsTyped) {
  const std::string line = "  recorder   readme.txt  ";
  RunLine(line);
  ASSERT_TRUE(records().WaitForCount(1));
  EXPECT_EQ(records().Read().front().argv, (std::vector<std::string>{"recorder", "readme.txt"}));
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{line});
  EXPECT_EQ(box().Text(), "");
}

TEST_F(RunLineOnEnter, OtherFailuresPassSilently) {
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  programs().AddFile("broken", "neither a program nor a script\n", true);
  RunLine("broken");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{"broken"});
  EXPECT_EQ(box().Text(), "");
}

}  // namespace
}  // namespace quorvast::testing_support
