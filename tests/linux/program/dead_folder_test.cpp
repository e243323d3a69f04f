// Completion on a desk where folders never answer (a hard network mount that is
// gone): four of them on PATH, whose opendir blocks through a preload of the test's
// own, and a healthy folder whose program the list still offers; the box ends at
// once with their threads still blocked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

TEST(DeadFolders, TheListGoesOnWithoutThemAndTheBoxEndsWithoutWaiting) {
  ProgramSession session;
  const TempFolder dead;
  const std::filesystem::path log = dead.path() / "opened.log";
  std::string path;  // the dead folders first: they take every place before the healthy one is asked for
  for (const char* name : {"1", "2", "3", "4"}) {
    std::filesystem::create_directory(dead.path() / name);
    path += (dead.path() / name).string() + ":";
  }
  path += session.programs().path().string();
  const char* inherited_path = std::getenv("PATH");
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  session.programs().AddRecorder("q7dead-rec");
  ChildProcess box = session.Start(std::map<std::string, std::string>{
      {"PATH", path + ":" + (inherited_path ? inherited_path : "/usr/bin:/bin")},
      {"LD_PRELOAD", StallFolderLibrary().string()},
      {"ASAN_OPTIONS", std::string(asan_options ? asan_options : "") + ":verify_asan_link_order=0"},
      {"QUORVAST_STALL_FOLDER", dead.path().string()},
      {"QUORVAST_STALL_CALLS", "opendir"},
      {"QUORVAST_STALL_LOG", log.string()},
  });
  const WindowId window = session.WaitForBox(box);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(session.x().WaitFor([&] { return session.x().KeyboardFocus() == window; }));

  // Each folder is asked for with one prefix, then with others.
  session.input().Type("q7x");
  ASSERT_TRUE(session.x().WaitFor([&] { return FileLines(log).size() == 4; })) << "the dead folders are not listed";
  session.input().Keys({"BackSpace", "BackSpace", "BackSpace"});
  session.input().Type("q7dead-");
  ASSERT_TRUE(session.x().WaitFor([&] { return session.Lists().size() == 1; }))
      << "the healthy folder's program is not offered";
  std::vector<std::string> opened = FileLines(log);
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(std::unique(opened.begin(), opened.end()), opened.end()) << "a dead folder was asked for twice";

  session.input().Keys({"Tab", "Return"});
  ASSERT_TRUE(session.records().WaitForCount(1)) << "the match taken never ran";
  EXPECT_EQ(std::filesystem::path(session.records().Read()[0].argv[0]).filename(), "q7dead-rec");
  session.input().Type("exit");
  session.input().Keys({"Return"});
  EXPECT_EQ(box.WaitForExit(), 0) << "the box waits on the dead folders' threads";
}

}  // namespace
}  // namespace quorvast::testing_support
