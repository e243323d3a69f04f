// The box program ends by every way of closing it, and saves its position first.
#include <gtest/gtest.h>
#include <signal.h>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

// Each test starts the box in a session of its own, waits for its window, and ends it by a typed
// word, a close request or a signal. The settings are read only after WaitForExit, when the box
// can write no more. This check looks for the section and both keys, each at the start of a line,
// and not at their values.
bool SavedThePosition(const std::string& settings) {
  return settings.find("[Cmdline]") != std::string::npos && settings.find("\ntop=") != std::string::npos &&
         settings.find("\nleft=") != std::string::npos;
}

class ExitWord : public testing::TestWithParam<const char*> {};

TEST_P(ExitWord, EndsTheProgramAfterSavingThePosition) {
  ProgramSession session;
  ChildProcess box = session.Start();
  ASSERT_NE(session.WaitForBox(box), 0u);
  session.input().Type(GetParam());
  session.input().Keys({"Return"});
  // Typed at once after it: the box ends before it runs another line.
  session.input().Type("recorder after");
  session.input().Keys({"Return"});
  EXPECT_EQ(box.WaitForExit(), 0);
  const std::string settings = session.ReadSettings();
  EXPECT_TRUE(SavedThePosition(settings)) << settings;
  // One search covers both fcolor= and bcolor=.
  EXPECT_EQ(settings.find("color"), std::string::npos) << "the colours are not written at the end";
  EXPECT_TRUE(session.records().Read().empty()) << "the keyword is no program";
}

// "  eXiT  " tries mixed case and surrounding blanks at once.
INSTANTIATE_TEST_SUITE_P(Spellings, ExitWord, testing::Values("exit", "  eXiT  ", "EXIT"));

TEST(CloseRequest, EndsTheProgramAfterSavingThePosition) {
  ProgramSession session;
  ChildProcess box = session.Start();
  const WindowId window = session.WaitForBox(box);
  ASSERT_NE(window, 0u);
  session.x().SendCloseRequest(window);
  EXPECT_EQ(box.WaitForExit(), 0);
  EXPECT_TRUE(SavedThePosition(session.ReadSettings())) << session.ReadSettings();
}

TEST(SessionEnd, EndsTheProgramAfterSavingThePosition) {
  ProgramSession session;
  ChildProcess box = session.Start();
  ASSERT_NE(session.WaitForBox(box), 0u);
  // By default SIGTERM kills a process at once, so a saved position shows that the box handles it.
  box.Signal(SIGTERM);
  EXPECT_EQ(box.WaitForExit(), 0);
  EXPECT_TRUE(SavedThePosition(session.ReadSettings())) << session.ReadSettings();
}

}  // namespace
}  // namespace quorvast::testing_support
