// A PATH folder that never answers (a dead mount) ahead of the programs' folder:
// Enter still runs the program found after it, and the box takes the keys typed
// while it looks.
#include <gtest/gtest.h>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

TEST(DeadPathFolder, EnterRunsTheProgramOfALaterFolderAndKeepsTheKeysTypedMeanwhile) {
  ProgramSession session;
  const TempFolder dead;
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  ChildProcess program = session.StartWith({
      {"PATH", dead.path().string() + ":" + session.programs().path().string() + ":/usr/bin:/bin"},
      {"LD_PRELOAD", StallFolderLibrary().string()},
      {"QUORVAST_STALL_FOLDER", dead.path().string()},
      // The preloaded library comes before the sanitizer's runtime of a test build.
      {"ASAN_OPTIONS", std::string(asan_options != nullptr ? asan_options : "") + ":verify_asan_link_order=0"},
  });
  const WindowId box = session.WaitForBox(program);
  ASSERT_NE(box, 0u);
  ASSERT_TRUE(session.x().WaitFor([&] { return session.x().KeyboardFocus() == box; }));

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

}  // namespace
}  // namespace quorvast::testing_support
