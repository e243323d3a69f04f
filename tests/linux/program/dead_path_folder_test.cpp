// PATH folders that never answer (a dead mount) ahead of the programs' folder:
// Enter still runs the program found after them, the box takes the keys typed while
// it looks, and it answers the window manager meanwhile.
#include <gtest/gtest.h>

#include "support/program_session.h"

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

}  // namespace
}  // namespace quorvast::testing_support
