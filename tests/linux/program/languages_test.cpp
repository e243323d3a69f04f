// The box program started by a German user (LANG, with the catalogues beside it as the
// build has them): its menu answers the German access keys, "i" for About and "v" for
// the history window, whose title is German; started in English, the title is the
// box's English one.
#include <gtest/gtest.h>

#include "support/locales.h"
#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

TEST(Languages, AGermanUsersBoxAnswersTheGermanAccessKeysAndTitlesItsHistoryInGerman) {
  if (GermanLocaleFolder().empty()) GTEST_SKIP() << "localedef made no German locale (is the package locales there?)";
  ProgramSession session;
  ChildProcess program =
      session.Start({{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LOCPATH", GermanLocaleFolder()}});
  const WindowId box = session.WaitForBox(program);
  ASSERT_NE(box, 0u);
  session.UseMenu(box, {"i"});
  ASSERT_TRUE(session.x().WaitFor([&] {
    const WindowId about = session.WindowTitled("Quorvast 1.2", box);
    return about != 0 && session.x().ActiveWindow() == about;
  })) << "no About, or not in front";
  session.input().Keys({"Return"});
  ASSERT_TRUE(session.x().WaitFor([&] { return session.WindowTitled("Quorvast 1.2", box) == 0; }));
  session.UseMenu(box, {"v"});
  EXPECT_TRUE(session.x().WaitFor([&] { return session.WindowTitled("Befehlsverlauf") != 0; }));
  session.x().SendCloseRequest(box);
  EXPECT_EQ(program.WaitForExit(), 0);
}

TEST(Languages, AnEnglishUsersBoxTitlesItsHistoryAsAlways) {
  ProgramSession session;
  ChildProcess program = session.Start({{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANGUAGE", ""}});
  const WindowId box = session.WaitForBox(program);
  ASSERT_NE(box, 0u);
  session.PickFromMenu(box, 1);
  EXPECT_TRUE(session.x().WaitFor([&] { return session.WindowTitled("CmdLIne History...") != 0; }));
  session.x().SendCloseRequest(box);
  EXPECT_EQ(program.WaitForExit(), 0);
}

}  // namespace
}  // namespace quorvast::testing_support
