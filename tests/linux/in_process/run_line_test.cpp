// Enter in the box, what only Linux does: the program started directly with its
// arguments split as the shell quotes, detached. What both editions do is in
// tests/shared/run_action_test.cpp.
#include "command/run_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "support/box_fixture.h"
#include "support/child_process.h"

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

// EXIT asks for the close, which comes once Enter's handler has returned: a line
// typed right after it, its keys already waiting, does not run meanwhile.
TEST_F(RunLineOnEnter, ALineTypedRightAfterExitDoesNotRun) {
  toolkit().ScriptDialogs();
  box().SetText("exit");
  input().Keys({"Return"});
  input().Type("recorder after");
  input().Keys({"Return", "period"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().ends_with("."); })) << box().Text();
  ASSERT_TRUE(PumpUntil([&] { return toolkit().end_requests > 0; }));
  EXPECT_EQ(toolkit().end_requests, 1);
  EXPECT_EQ(cmdline().history().view(), nullptr) << "a line ran after EXIT";
  EXPECT_TRUE(records().Read().empty());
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

TEST_F(RunLineOnEnter, OtherFailuresAreSaidWithTheSystemsReason) {
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  programs().AddFile("broken",
                     std::string("\x7f"
                                 "ELF\x01\0\0\0",
                                 8),
                     true);
  RunLine("broken now");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"This command could not be run: Exec format error"});
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{"broken now"});
  EXPECT_EQ(box().Text(), "");
}

// The program `name` on PATH.
std::filesystem::path FindOnPath(const std::string& name) {
  std::stringstream path(std::getenv("PATH"));
  for (std::string folder; std::getline(path, folder, ':');) {
    if (access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
  }
  return name;
}

// Ctrl+Enter: the terminal the user chose, else x-terminal-emulator, else xterm, each
// looked for on PATH, and none a failure that the box says, naming what it looked for.
struct TerminalCase {
  const char* name;
  std::optional<std::string> chosen;  // $TERMINAL
  std::vector<std::string> on_path;
  std::optional<std::string> started;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class TerminalTest : public BoxTest, public testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalTest, CtrlEnterStartsTheFirstTerminalFoundWithTheLineAsOneArgument) {
  const TerminalCase& c = GetParam();
  // No terminal of this machine's on PATH, only the test's (and the keys' typist).
  std::filesystem::create_symlink(FindOnPath("xdotool"), programs().path() / "xdotool");
  const ScopedVariable path("PATH", programs().path().string());
  const ScopedVariable chosen("TERMINAL", c.chosen.value_or(""));
  if (!c.chosen) unsetenv("TERMINAL");
  for (const std::string& name : c.on_path) programs().AddRecorder(name);
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  const std::string line = R"(  recorder 'a b' "$HOME" ; x  )";
  Type(line);
  input().Keys({"ctrl+Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); })) << "cleared as for Enter";
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{line}) << "recorded as typed";
  if (!c.started) {
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"This command could not be run: no terminal found: set "
                                                         "TERMINAL, or install x-terminal-emulator or xterm"});
    EXPECT_TRUE(records().Read().empty());
    return;
  }
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_TRUE(records().WaitForCount(1));
  const std::vector<std::string> argv = records().Read().front().argv;
  ASSERT_EQ(argv.size(), 7u);
  EXPECT_EQ(argv[0], *c.started);
  EXPECT_EQ(std::vector<std::string>(argv.begin() + 1, argv.begin() + 4), (std::vector<std::string>{"-e", "sh", "-c"}));
  EXPECT_EQ(argv[5], "sh");
  EXPECT_EQ(argv[6], R"(recorder 'a b' "$HOME" ; x)") << "the trimmed line, unexpanded, as one argument";

  // What the terminal runs: the line through sh, then the user's shell in its place.
  const std::string shell = (programs().path() / "recorder").string();
  EXPECT_EQ(testing_support::Run({"/bin/sh", "-c", argv[4], "sh", "recorder 'a b' \"$HOME\""},
                                 {{"SHELL", shell}, {"HOME", "/h"}}),
            0);
  ASSERT_TRUE(records().WaitForCount(3));
  const std::vector<Record> runs = records().Read();
  EXPECT_EQ(runs[1].argv, (std::vector<std::string>{"recorder", "a b", "/h"}));
  EXPECT_EQ(runs[2].argv, std::vector<std::string>{shell}) << "the shell left open";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalTest,
    testing::Values(
        TerminalCase{"XTerminalEmulator", std::nullopt, {"x-terminal-emulator", "xterm"}, "x-terminal-emulator"},
        TerminalCase{"TheUsersChoiceFirst", "my-term", {"my-term", "x-terminal-emulator"}, "my-term"},
        TerminalCase{"AChoiceNotFoundIsPassedOver", "no-such-term", {"xterm"}, "xterm"},
        TerminalCase{"AnEmptyChoiceIsNone", "", {"x-terminal-emulator"}, "x-terminal-emulator"},
        TerminalCase{"NoTerminal", std::nullopt, {}, std::nullopt},
        TerminalCase{"NoTerminalButAChoiceNotFound", "no-such-term", {}, std::nullopt}),
    [](const testing::TestParamInfo<TerminalCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast::testing_support
