// One copy only: a later start brings the running box forward and ends at once,
// without a box of its own and without touching the settings file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_session.h"

namespace quorvast::testing_support {
namespace {

TEST(SingleCopy, ALaterStartBringsTheRunningBoxForwardAndEnds) {
  ProgramSession session;
  ChildProcess first = session.Start();
  const WindowId box = session.WaitForBox(first);
  ASSERT_NE(box, 0u);
  // Something else has the focus now.
  const WindowId other = session.x().CreateWindow();
  session.x().Activate(other);
  ASSERT_TRUE(session.x().WaitFor([&] { return session.x().ActiveWindow() == other; }));

  ChildProcess second = session.Start();
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_TRUE(session.x().WaitFor([&] { return session.x().ActiveWindow() == box; })) << "the first box is active";
  EXPECT_EQ(session.Boxes(), std::vector<WindowId>{box});
  EXPECT_FALSE(std::filesystem::exists(session.settings_file())) << "the later copy touched the settings";
  EXPECT_FALSE(first.HasEnded());
}

TEST(SingleCopy, TwoStartedAtOnceShowOneBox) {
  ProgramSession session;
  ChildProcess one = session.Start();
  ChildProcess two = session.Start();
  ASSERT_TRUE(session.x().WaitFor([&] { return one.HasEnded() || two.HasEnded(); })) << "neither copy ended";
  ChildProcess& ended = one.HasEnded() ? one : two;
  ChildProcess& running = one.HasEnded() ? two : one;
  EXPECT_EQ(ended.WaitForExit(), 0);
  const WindowId box = session.WaitForBox(running);
  ASSERT_NE(box, 0u);
  EXPECT_EQ(session.Boxes(), std::vector<WindowId>{box});
  EXPECT_FALSE(running.HasEnded());
  EXPECT_FALSE(std::filesystem::exists(session.settings_file()));
}

TEST(SingleCopy, EachDisplayHasABoxOfItsOwn) {
  ProgramSession session;
  const XServer other_server({false, std::nullopt, ""});
  XClient other(other_server.display());
  ChildProcess first = session.Start();
  const WindowId box = session.WaitForBox(first);
  ASSERT_NE(box, 0u);

  ChildProcess second = session.Start(other_server.display());
  EXPECT_TRUE(other.WaitFor([&] { return other.ViewableWindowsOfClass("quorvast").size() == 1; }))
      << "no box on the second display";
  // Each display still keeps to one copy.
  ChildProcess third = session.Start(other_server.display());
  EXPECT_EQ(third.WaitForExit(), 0);
  EXPECT_EQ(other.ViewableWindowsOfClass("quorvast").size(), 1u);
  EXPECT_EQ(session.Boxes(), std::vector<WindowId>{box});
  EXPECT_FALSE(first.HasEnded());
  EXPECT_FALSE(second.HasEnded());
}

TEST(SingleCopy, ANewCopyRunsOnceTheFirstHasEnded) {
  ProgramSession session;
  {
    ChildProcess first = session.Start();
    ASSERT_NE(session.WaitForBox(first), 0u);
    first.Signal(SIGKILL);  // no chance to tidy up: its lock and socket stay behind
    first.WaitForExit();
  }
  ChildProcess next = session.Start();
  EXPECT_NE(session.WaitForBox(next), 0u);
}

}  // namespace
}  // namespace quorvast::testing_support
