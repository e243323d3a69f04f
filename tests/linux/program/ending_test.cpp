// The box program ends by every way of closing it, and saves its position first.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

constexpr int kExitItem = 7;  // steps down the menu

// The newline before each key ties it to the start of a line: "\ntop=5" counts, "\ndesktop=5" does
// not. The order of the keys and their values are not checked.
bool SavedThePosition(const std::string& settings) {
  return settings.find("[Cmdline]") != std::string::npos && settings.find("\ntop=") != std::string::npos &&
         settings.find("\nleft=") != std::string::npos;
}

struct EndingCase {
  const char* name;
  std::function<void(ProgramSession&, ChildProcess&, WindowId)> close;
  // The way is the box's own close request: a line typed at once after it does not run.
  bool asks_from_the_box;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages;
// without it, it would dump the struct's bytes.
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

void TypeAndRun(ProgramSession& session, const std::string& line) {
  session.input().Type(line);
  session.input().Keys({"Return"});
}

class Ending : public testing::TestWithParam<EndingCase> {};

TEST_P(Ending, EndsTheProgramAfterSavingThePositionAndNothingElse) {
  const EndingCase& c = GetParam();
  ProgramSession session;
  ChildProcess box = session.Start();
  const WindowId window = session.WaitForBox(box);
  ASSERT_NE(window, 0u);
  c.close(session, box, window);
  // Typed without waiting for the end, so that a box still reading its input would start the
  // recorder and leave a record for the last check to find.
  if (c.asks_from_the_box) TypeAndRun(session, "recorder after");
  // The settings are read only after the exit, when whatever the box writes at its end is in the
  // file.
  EXPECT_EQ(box.WaitForExit(), 0);
  const std::string settings = session.ReadSettings();
  EXPECT_TRUE(SavedThePosition(settings)) << settings;
  EXPECT_EQ(settings.find("color"), std::string::npos) << "the colours are not written at the end";
  EXPECT_TRUE(session.records().Read().empty()) << "no line ran";
}

// "  eXiT  " shows that the word counts in any mix of case and with blanks around it. The names
// become test name suffixes, so they must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Ways, Ending,
    testing::Values(
        EndingCase{"ExitWord", [](ProgramSession& s, ChildProcess&, WindowId) { TypeAndRun(s, "  eXiT  "); }, true},
        EndingCase{"ExitCommand", [](ProgramSession& s, ChildProcess&, WindowId w) { s.PickFromMenu(w, kExitItem); },
                   true},
        EndingCase{"CloseRequest", [](ProgramSession& s, ChildProcess&, WindowId w) { s.x().SendCloseRequest(w); },
                   false},
        EndingCase{"SessionEnd", [](ProgramSession&, ChildProcess& b, WindowId) { b.Signal(SIGTERM); }, false}),
    [](const testing::TestParamInfo<EndingCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast::testing_support
