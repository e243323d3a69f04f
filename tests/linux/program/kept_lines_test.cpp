// The lines run, kept across real restarts of the box program in a file beside its
// cmdline.ini, or in the user's state folder when the settings are in the user's
// folder: Up brings them back, Shift+Delete forgets one for good, history=0 keeps
// none, and two copies running at once (on two displays) keep each other's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "command/history_file.h"
#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

class KeptLinesProgram : public testing::Test {
 protected:
  // Starts the box and waits until it is in front with the focus.
  WindowId StartBox(const std::map<std::string, std::string>& environment = {}) {
    program_.emplace(environment.empty() ? session_.Start() : session_.Start(environment));
    const WindowId box = session_.WaitForBox(*program_);
    EXPECT_NE(box, 0u) << "no box";
    EXPECT_TRUE(session_.x().WaitFor([&] { return session_.InFrontWithFocus(box); })) << session_.FrontReport(box);
    return box;
  }
  void CloseBox(WindowId box) {
    session_.x().SendCloseRequest(box);
    EXPECT_EQ(program_->WaitForExit(), 0);
  }
  // Runs `line` in the box with real keys, and waits for the recorder's `count`th start.
  void RunLine(const std::string& line, std::size_t count) {
    session_.input().Type(line);
    session_.input().Keys({"Return"});
    ASSERT_TRUE(session_.records().WaitForCount(count)) << line;
  }
  std::filesystem::path HistoryFilePath() const {
    return session_.settings_file().parent_path() / std::string(kHistoryFileName);
  }
  std::vector<std::string> KeptLines() const { return KeptLinesIn(HistoryFilePath()); }
  static std::vector<std::string> KeptLinesIn(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    for (const std::string& line : FileLines(file)) {
      if (line != kHistoryMark.substr(0, kHistoryMark.size() - 1)) lines.push_back(line.substr(line.find(' ', 2) + 1));
    }
    return lines;
  }
  std::vector<std::string> LastArguments() const { return session_.records().Read().back().argv; }

  ProgramSession session_;
  std::optional<ChildProcess> program_;
};

TEST_F(KeptLinesProgram, UpBringsBackTheLinesOfTheRunBeforeAndShiftDeleteForgetsOneForGood) {
  WindowId box = StartBox();
  RunLine("recorder one", 1);
  RunLine("recorder two", 2);
  CloseBox(box);
  EXPECT_EQ(KeptLines(), (std::vector<std::string>{"recorder one", "recorder two"}));

  box = StartBox();
  session_.input().Keys({"Up", "Up", "Return"});
  ASSERT_TRUE(session_.records().WaitForCount(3));
  EXPECT_EQ(LastArguments(), (std::vector<std::string>{"recorder", "one"})) << "newest first, across the restart";
  session_.input().Type("recorder t");  // the list: "recorder two"
  session_.input().Keys({"Down", "shift+Delete", "BackSpace", "BackSpace", "Up", "Return"});
  ASSERT_TRUE(session_.records().WaitForCount(4));
  EXPECT_EQ(LastArguments(), (std::vector<std::string>{"recorder", "one"}))
      << "Up with 'recorder ' passes the forgotten";
  CloseBox(box);
  EXPECT_EQ(KeptLines(), std::vector<std::string>{"recorder one"});
}

// The user's own history.txt beside the program (a tools folder of the user's) is none
// of the box's: it stays as it is, and the lines go to the box's own file. One of the
// release before is read, and then left as it was.
TEST_F(KeptLinesProgram, AHistoryTxtBesideTheProgramIsLeftAsItWas) {
  const std::filesystem::path old = session_.settings_file().parent_path() / std::string(kOldHistoryFileName);
  const std::vector<std::string> notes{"milk", "bread", "true"};
  std::ofstream(old) << "milk\nbread\ntrue\n";
  WindowId box = StartBox();
  RunLine("recorder one", 1);
  CloseBox(box);
  EXPECT_EQ(FileLines(old), notes);
  EXPECT_EQ(KeptLines(), std::vector<std::string>{"recorder one"});

  std::filesystem::remove(HistoryFilePath());
  std::ofstream(old) << "2 1700000000 recorder earlier\n";
  box = StartBox();
  session_.input().Keys({"Up", "Return"});
  ASSERT_TRUE(session_.records().WaitForCount(2));
  EXPECT_EQ(LastArguments(), (std::vector<std::string>{"recorder", "earlier"})) << "the release before's line";
  CloseBox(box);
  EXPECT_EQ(KeptLines(), std::vector<std::string>{"recorder earlier"});
  EXPECT_EQ(FileLines(old), std::vector<std::string>{"2 1700000000 recorder earlier"});
}

TEST_F(KeptLinesProgram, AnInstalledProgramKeepsThemInTheUsersStateFolder) {
  // A program folder that others may write to holds no file of the user's.
  const std::filesystem::path program_folder = session_.settings_file().parent_path();
  std::filesystem::permissions(program_folder, std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  const TempFolder user;
  const std::map<std::string, std::string> environment{{"XDG_CONFIG_HOME", (user.path() / "config").string()},
                                                       {"XDG_STATE_HOME", (user.path() / "state").string()}};
  WindowId box = StartBox(environment);
  RunLine("recorder one", 1);
  CloseBox(box);
  const std::filesystem::path kept = user.path() / "state" / "quorvast" / std::string(kHistoryFileName);
  EXPECT_EQ(KeptLinesIn(kept), std::vector<std::string>{"recorder one"});
  EXPECT_FALSE(std::filesystem::exists(HistoryFilePath())) << "nothing kept beside the program";
  EXPECT_FALSE(std::filesystem::exists(user.path() / "config" / "quorvast" / std::string(kHistoryFileName)));

  box = StartBox(environment);
  session_.input().Keys({"Up", "Return"});
  ASSERT_TRUE(session_.records().WaitForCount(2));
  EXPECT_EQ(LastArguments(), (std::vector<std::string>{"recorder", "one"})) << "read back from there";
  CloseBox(box);
}

TEST_F(KeptLinesProgram, HistoryZeroKeepsNoFile) {
  session_.WriteSettings("[Cmdline]\nhistory=0\n");
  const WindowId box = StartBox();
  RunLine("recorder one", 1);
  session_.input().Keys({"Up", "Return"});  // this run's lines are still recalled
  ASSERT_TRUE(session_.records().WaitForCount(2));
  EXPECT_EQ(LastArguments(), (std::vector<std::string>{"recorder", "one"}));
  CloseBox(box);
  EXPECT_FALSE(std::filesystem::exists(HistoryFilePath()));
  EXPECT_NE(session_.ReadSettings().find("history=0"), std::string::npos) << "the key is never written";
}

TEST_F(KeptLinesProgram, TwoCopiesRunningAtOnceKeepEachOthersLines) {
  const XServer other_server({false, std::nullopt, ""});
  XClient other(other_server.display());
  const Input other_input(other_server.display());
  const WindowId box = StartBox();
  ChildProcess second = session_.Start(other_server.display());
  ASSERT_TRUE(other.WaitFor([&] { return other.ViewableWindowsOfClass("quorvast").size() == 1; }));
  const WindowId other_box = other.ViewableWindowsOfClass("quorvast").front();
  ASSERT_TRUE(other.WaitFor([&] { return other.KeyboardFocus() == other_box; })) << "the second box has no focus";

  RunLine("recorder first", 1);
  other_input.Type("recorder second");
  other_input.Keys({"Return"});
  ASSERT_TRUE(session_.records().WaitForCount(2));
  RunLine("recorder third", 3);
  // The box keeps the line once the program has started: the recorder may be first.
  const std::vector<std::string> all{"recorder first", "recorder second", "recorder third"};
  EXPECT_TRUE(session_.x().WaitFor([&] { return KeptLines() == all; })) << testing::PrintToString(KeptLines());
  CloseBox(box);
  other.SendCloseRequest(other_box);
  EXPECT_EQ(second.WaitForExit(), 0);
}

}  // namespace
}  // namespace quorvast::testing_support
