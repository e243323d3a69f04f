// The history window on either edition: where it is made, what it keeps, recalling
// an entry, and closing it.
#include "shared/shared_box_test.h"

namespace quorvast::testing_support {
namespace {

// Checks when the history window is made, where it stands and what it gives back to the box. The
// first line run, or Show, creates its view at the box's place of that moment, and closing
// destroys the view with its entries, so the next line starts with a new one. ShowHistoryAt takes
// the expected corner in pixels and waits for the window to be active there, which clicks and keys
// on it rely on.
class HistoryWindowTest : public SharedBoxTest {
 protected:
  void SetUp() override {
    SharedBoxTest::SetUp();
    // A failed base SetUp may leave no box to script.
    if (!HasFatalFailure()) box().ScriptDialogs();  // the lines below are not found
  }

  // Shows the history window and waits until it is active with its frame's corner at `corner`.
  void ShowHistoryAt(ScreenPoint corner) {
    cmdline().history().Show();
    // The view is there as soon as Show returns; being shown, active and in place comes with the
    // event loop and is waited for.
    ASSERT_NE(cmdline().history().view(), nullptr);
    EXPECT_TRUE(box().PumpUntil([&] { return box().HistoryIsShown() && box().HistoryIsActive(); }))
        << "the history window is not active";
    EXPECT_TRUE(box().PumpUntil([&] { return box().HistoryCorner() == corner; }))
        << box().HistoryCorner().x << "," << box().HistoryCorner().y << " instead of " << corner.x << "," << corner.y;
  }
};

TEST_F(HistoryWindowTest, IsCreatedHiddenAtTheBoxOfTheFirstLine) {
  EXPECT_EQ(cmdline().history().view(), nullptr);
  // In twips, 1440 to the inch: at 96 dpi this is 100 pixels across and 200 down.
  box().MoveBoxTo({1500, 3000});
  const ScreenPoint box_corner = box().BoxCorner();
  EXPECT_EQ(box_corner, OnScreen({1500, 3000}));
  box().RunLine("first");
  ASSERT_NE(cmdline().history().view(), nullptr);
  EXPECT_FALSE(box().HistoryIsShown()) << "hidden until shown";
  box().MoveBoxTo({4500, 6000});  // later moves of the box do not move it
  box().RunLine("second");
  box().RunLine("third");
  ShowHistoryAt(box_corner);
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(HistoryWindowTest, KeepsTheOrderDuplicatesAndSpaces) {
  box().RunLine("one");
  box().RunLine("two");
  box().RunLine("one");
  // A repeat in a row is kept here, though Up in the box passes over it as one step.
  box().RunLine("one");
  box().RunLine("  spaced  out  ");
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"one", "two", "one", "one", "  spaced  out  "}));
  EXPECT_FALSE(box().HistoryIsShown()) << "hidden until shown";
}

TEST_F(HistoryWindowTest, DoubleClickPutsTheEntryIntoTheBoxWithoutRunning) {
  box().RunLine("q7-notepad readme.txt");
  box().RunLine("other");
  box().RunLine("third");
  box().Type("was here");
  ShowHistoryAt(box().BoxCorner());
  // Entry 1 is "other", neither the first nor the last, so a recall from the wrong end would show.
  box().ClickEntry(1);
  EXPECT_EQ(BoxText(), "was here") << "a single click recalls nothing";
  box().DoubleClickEntry(1);
  EXPECT_TRUE(box().PumpUntil([&] { return BoxText() == "other"; })) << BoxText();
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"q7-notepad readme.txt", "other", "third"}))
      << "nothing ran, the entries stay";
  EXPECT_EQ(box().Messages().size(), 3u) << "nothing ran";
  EXPECT_TRUE(box().HistoryIsShown());
  EXPECT_TRUE(box().HistoryIsActive()) << "the history keeps the focus";
}

TEST_F(HistoryWindowTest, EnterRecallsTheSelectedLineAndEscapeCloses) {
  box().RunLine("q7-notepad readme.txt");
  box().RunLine("other");
  box().Type("was here");
  ShowHistoryAt(box().BoxCorner());
  box().PressHistoryKeys({"Return"});
  EXPECT_EQ(BoxText(), "was here") << "Enter with no line selected recalls nothing";
  // The click selects entry 0 without recalling it; Down moves to entry 1, "other", and Return
  // recalls that.
  box().ClickEntry(0);
  box().PressHistoryKeys({"Down", "Return"});
  EXPECT_TRUE(box().PumpUntil([&] { return BoxText() == "other"; })) << BoxText();
  EXPECT_EQ(box().Messages().size(), 2u) << "nothing ran";
  ASSERT_NE(cmdline().history().view(), nullptr);
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"q7-notepad readme.txt", "other"}));
  EXPECT_TRUE(box().HistoryIsShown());
  EXPECT_TRUE(box().HistoryIsActive()) << "the history keeps the focus";
  box().PressHistoryKeys({"Escape"});
  EXPECT_TRUE(box().PumpUntil([&] { return cmdline().history().view() == nullptr; })) << "Escape closes it";
  EXPECT_TRUE(box().PumpUntil([&] { return box().BoxIsActive(); })) << "the focus is back in the box";
  EXPECT_EQ(BoxText(), "other");
}

TEST_F(HistoryWindowTest, ClosingDestroysItAndTheNextLineStartsAfresh) {
  box().MoveBoxTo({1500, 3000});
  box().RunLine("one");
  box().RunLine("two");
  ShowHistoryAt(OnScreen({1500, 3000}));
  box().CloseHistoryWindow();
  EXPECT_EQ(cmdline().history().view(), nullptr);
  EXPECT_TRUE(box().PumpUntil([&] { return box().BoxIsActive(); })) << "the focus is back in the box";
  box().MoveBoxTo({3000, 4500});
  box().RunLine("three");
  ASSERT_NE(cmdline().history().view(), nullptr);
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"three"}));
  EXPECT_FALSE(box().HistoryIsShown()) << "hidden until shown";
  ShowHistoryAt(OnScreen({3000, 4500}));  // placed at the box of this moment
}

struct EmptyCase {
  const char* name;
  std::optional<TwipPoint> move_to;  // where the box is moved first, if anywhere
  // In twips, as the box is placed; the test turns it into pixels with OnScreen.
  TwipPoint expected;
};

// GoogleTest finds this through the argument's namespace and names the case in a failure, instead
// of printing its bytes.
void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class ShownBeforeAnyLine : public HistoryWindowTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(ShownBeforeAnyLine, IsEmptyAtTheBox) {
  // The move comes before Show, since the window takes its place when it is created.
  if (GetParam().move_to) box().MoveBoxTo(*GetParam().move_to);
  ShowHistoryAt(OnScreen(GetParam().expected));
  ASSERT_NE(cmdline().history().view(), nullptr);
  EXPECT_EQ(cmdline().history().view()->Count(), 0);
}

// The first case leaves the box where it came up, at the design position, as the program folder
// starts with no settings file to give it another.
INSTANTIATE_TEST_SUITE_P(
    Places, ShownBeforeAnyLine,
    ::testing::Values(EmptyCase{"AtTheDesignPosition", std::nullopt, {kCmdLine.window.left, kCmdLine.window.top}},
                      EmptyCase{"AfterAMove", TwipPoint{1500, 3000}, {1500, 3000}}),
    [](const ::testing::TestParamInfo<EmptyCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast::testing_support
