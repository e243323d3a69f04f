// PATH folders that never answer (a dead mount) ahead of the programs' folder, and
// typed paths on such a mount: Enter still runs the program found after them, the box
// takes the keys typed while it looks and replays them once it is done with the line,
// and it answers the window manager meanwhile.
#include <gtest/gtest.h>

#include "support/program_session.h"
#include "values/design.h"

namespace quorvast::testing_support {
namespace {

class DeadPathFolder : public testing::Test {
 protected:
  // Starts the box with `dead_folders` folders under dead_ ahead of the programs'
  // folder on PATH, and waits for it to have the keyboard.
  ChildProcess Start(int dead_folders) {
    std::string path;
    for (int i = 0; i < dead_folders; ++i) path += (dead_.path() / std::to_string(i)).string() + ":";
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    ChildProcess program = session_.Start(std::map<std::string, std::string>{
        {"PATH", path + session_.programs().path().string() + ":/usr/bin:/bin"},
        {"LD_PRELOAD", StallFolderLibrary().string()},
        {"QUORVAST_STALL_FOLDER", dead_.path().string()},
        {"QUORVAST_STALL_MARK", (marks_.path() / "stalled").string()},
        // The preloaded library comes before the sanitizer's runtime of a test build.
        {"ASAN_OPTIONS", std::string(asan_options != nullptr ? asan_options : "") + ":verify_asan_link_order=0"},
    });
    box_ = session_.WaitForBox(program);
    EXPECT_NE(box_, 0u);
    EXPECT_TRUE(session_.x().WaitFor([&] { return session_.x().KeyboardFocus() == box_; }));
    return program;
  }

  bool Stalled() const { return std::filesystem::exists(marks_.path() / "stalled"); }

  ProgramSession session_;
  const TempFolder dead_;
  const TempFolder marks_;
  WindowId box_ = 0;
};

TEST_F(DeadPathFolder, EnterRunsTheProgramOfALaterFolderAndKeepsTheKeysTypedMeanwhile) {
  ChildProcess program = Start(1);
  ProgramSession& session = session_;

  // All typed at once: the second line and EXIT arrive while the first one's lookup
  // waits for the dead folder, and run after it, in their order.
  session.input().Type("recorder first");
  session.input().Keys({"Return"});
  session.input().Type("recorder second");
  session.input().Keys({"Return"});
  session.input().Type("exit");
  session.input().Keys({"Return"});

  EXPECT_EQ(program.WaitForExit(), 0) << "EXIT, typed during the wait, ended the box";
  ASSERT_TRUE(session.records().WaitForCount(2));
  const std::vector<Record> records = session.records().Read();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].argv, (std::vector<std::string>{"recorder", "first"}));
  EXPECT_EQ(records[1].argv, (std::vector<std::string>{"recorder", "second"}));
}

// Four dead folders hold the lookup for four times the time one may take: the box
// answers the close request long before the program's folder comes up.
TEST_F(DeadPathFolder, TheBoxAnswersACloseRequestWhileTheLookupWaits) {
  ChildProcess program = Start(4);
  session_.input().Type("recorder late");
  session_.input().Keys({"Return"});
  ASSERT_TRUE(session_.x().WaitFor([&] { return Stalled(); })) << "the lookup never reached the dead folders";
  session_.x().SendCloseRequest(box_);
  EXPECT_EQ(program.WaitForExit(), 0) << "the box closed";
  EXPECT_TRUE(session_.records().Read().empty()) << "closed while it looked, before the program's folder";
}

// The keys typed while a line's lookup waits come after all of that line's work: its
// not-found message stays until it is answered, and the next line runs whole.
TEST_F(DeadPathFolder, KeysTypedDuringALookupWaitUntilItsMessageIsClosed) {
  ChildProcess program = Start(1);
  session_.input().Type("nosuchprog");
  session_.input().Keys({"Return"});
  session_.input().Type("recorder second");
  session_.input().Keys({"Return"});
  WindowId message = 0;
  ASSERT_TRUE(session_.x().WaitFor([&] {
    return (message = session_.WindowTitled(std::string(kApplicationTitle), box_)) != 0;
  })) << "no not-found message";
  ASSERT_TRUE(session_.x().WaitFor([&] { return session_.x().KeyboardFocus() == message; }));
  EXPECT_TRUE(session_.records().Read().empty()) << "the second line ran before the message was answered";
  session_.input().Keys({"Return"});
  ASSERT_TRUE(session_.records().WaitForCount(1)) << "the keys typed meanwhile were lost";
  EXPECT_EQ(session_.records().Read().at(0).argv, (std::vector<std::string>{"recorder", "second"}));
  session_.input().Type("exit");
  session_.input().Keys({"Return"});
  EXPECT_EQ(program.WaitForExit(), 0);
}

// A path typed on the dead mount is looked at off the window's thread: the box still
// answers, and ends at a close request.
TEST_F(DeadPathFolder, APathOnTheDeadMountHoldsNothingUp) {
  ChildProcess program = Start(0);
  session_.input().Type((dead_.path() / "tool").string());
  session_.input().Keys({"Return"});
  ASSERT_TRUE(session_.x().WaitFor([&] { return Stalled(); })) << "the path was never looked at";
  session_.x().SendCloseRequest(box_);
  EXPECT_EQ(program.WaitForExit(), 0) << "the box closed";
}

}  // namespace
}  // namespace quorvast::testing_support
