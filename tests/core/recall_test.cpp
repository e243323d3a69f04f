/*
 * Checks the history behind the Up and Down keys of a box for command lines. Lines go in through
 * Add; Back and Forward are then given what the box shows and return the line to put there, or
 * nothing when the box should stay as it is. Since the box's text is passed in with each key,
 * Recall can tell a line it recalled itself from one the user has edited since. The table tests
 * replay key presses, and the tests after it look at the stored lines, their counts and the limit
 * on their number.
 */
#include "command/recall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvast {
namespace {

// One key on a box that holds `shown`: what the box holds afterwards (the same text
// when the key recalled nothing).
enum class Key { Up, Down };

// The steps of a case share one Recall, so each depends on those before it. Usually "shown"
// repeats the previous "expected"; where it differs, the user has edited the box in between.
struct Step {
  Key key;
  std::string shown;     // what the box holds when the key is pressed
  std::string expected;  // what it holds afterwards
};

struct RecallCase {
  const char* name;
  std::vector<std::string> run;  // the lines run, in order
  std::vector<Step> steps;
};

void PrintTo(const RecallCase& c, std::ostream* os) { *os << c.name; }

class RecallTest : public testing::TestWithParam<RecallCase> {};

TEST_P(RecallTest, StepsThroughTheLinesRun) {
  Recall recall;
  // The time plays no part in the order here: all lines get 0, and the order of the calls alone
  // decides which is newest.
  for (const std::string& line : GetParam().run) recall.Add(line, 0);
  int step_number = 0;
  for (const Step& step : GetParam().steps) {
    const auto recalled = step.key == Key::Up ? recall.Back(step.shown) : recall.Forward(step.shown);
    // No value means that the key recalled nothing, so the shown text stands in for it. An empty
    // string is a real result: Down past the newest line brings back an empty draft.
    EXPECT_EQ(recalled.value_or(step.shown), step.expected) << "step " << step_number;
    ++step_number;
  }
}

// The text in the box at the first Up becomes the draft, and only lines beginning with it are
// visited: "ls " finds "ls /" and "ls -l" but passes "lsblk". Down past the newest match returns
// the draft. A line equal to the draft is passed too, so "ls" goes straight to "ls -a". In
// "AnEditStartsAgainFromTheNewest" the box shows "t" where "one" was recalled, so "t" is the new
// draft and the walk begins again at "two". Lines with a CR or LF and empty lines are not stored.
INSTANTIATE_TEST_SUITE_P(
    Histories, RecallTest,
    testing::Values(RecallCase{"NothingRun", {}, {{Key::Up, "typed", "typed"}, {Key::Down, "typed", "typed"}}},
                    RecallCase{"OneLine",
                               {"notepad"},
                               {{Key::Up, "", "notepad"}, {Key::Up, "notepad", "notepad"}, {Key::Down, "notepad", ""}}},
                    RecallCase{"NewestFirstThenForwardToTheEmptyBox",
                               {"one", "two", "three"},
                               {{Key::Up, "", "three"},
                                {Key::Up, "three", "two"},
                                {Key::Up, "two", "one"},
                                {Key::Up, "one", "one"},  // past the oldest: it stays
                                {Key::Down, "one", "two"},
                                {Key::Down, "two", "three"},
                                {Key::Down, "three", ""},  // past the newest: what was being typed
                                {Key::Down, "", ""}}},
                    RecallCase{"TypedTextWalksOnlyTheLinesBeginningWithIt",
                               {"ls -l", "make", "lsblk", "ls /", "cat x"},
                               {{Key::Up, "ls ", "ls /"},
                                {Key::Up, "ls /", "ls -l"},
                                {Key::Up, "ls -l", "ls -l"},  // no older line begins so
                                {Key::Down, "ls -l", "ls /"},
                                {Key::Down, "ls /", "ls "}}},  // past the newest: the typed text
                    RecallCase{"NoLineBeginsWithTheText", {"one"}, {{Key::Up, "x", "x"}, {Key::Down, "x", "x"}}},
                    RecallCase{"TheTypedLineItselfIsPassed",
                               {"ls -a", "ls"},
                               {{Key::Up, "ls", "ls -a"}, {Key::Up, "ls -a", "ls -a"}, {Key::Down, "ls -a", "ls"}}},
                    RecallCase{"SameLineInARowIsOneStep",
                               {"a", "b", "b", "b"},
                               {{Key::Up, "", "b"}, {Key::Up, "b", "a"}, {Key::Up, "a", "a"}}},
                    RecallCase{"ALineRunAgainMovesToTheNewest",
                               {"a", "b", "a"},
                               {{Key::Up, "", "a"}, {Key::Up, "a", "b"}, {Key::Up, "b", "b"}}},
                    RecallCase{"DownBeforeAnyUpRecallsNothing", {"a"}, {{Key::Down, "x", "x"}}},
                    RecallCase{"AnEditStartsAgainFromTheNewest",
                               {"one", "two"},
                               {{Key::Up, "", "two"},
                                {Key::Up, "two", "one"},
                                {Key::Up, "t", "two"},  // edited: the edit is the new draft
                                {Key::Down, "two", "t"}}},
                    RecallCase{
                        "DownAfterAnEditRecallsNothing", {"one"}, {{Key::Up, "", "one"}, {Key::Down, "on", "on"}}},
                    RecallCase{"SpacesAreKept", {"  spaced  "}, {{Key::Up, "", "  spaced  "}}},
                    RecallCase{"LineBreaksAndEmptyLinesAreNotKept",
                               {"one", "two\nlines", "", "cr\r"},
                               {{Key::Up, "", "one"}, {Key::Up, "one", "one"}}}),
    [](const testing::TestParamInfo<RecallCase>& param_info) { return std::string(param_info.param.name); });

// Running a line again keeps one entry for it, moved to the end with its count raised and its time
// renewed.
TEST(Recall, ALineRunAgainMovesToTheNewestWithItsCountRaised) {
  Recall recall;
  recall.Add("one", 10);
  recall.Add("two", 20);
  EXPECT_EQ(recall.Back(""), "two");
  EXPECT_EQ(recall.Back("two"), "one");
  // Comes in the middle of a walk that stands on "one". The next Up must begin at the newest line
  // again and not go on from the old place.
  recall.Add("one", 30);  // ends the recall
  EXPECT_EQ(recall.Back(""), "one");
  EXPECT_EQ(recall.Back("one"), "two");
  // Oldest first. "one" was added at 10 and at 30, which gives the count 2 and the later time.
  EXPECT_EQ(recall.lines(), (std::vector<KeptLine>{{"two", 1, 20}, {"one", 2, 30}}));
  EXPECT_TRUE(recall.Remove("two"));
  // The second call finds nothing to remove and says so.
  EXPECT_FALSE(recall.Remove("two"));
  EXPECT_EQ(recall.lines(), (std::vector<KeptLine>{{"one", 2, 30}}));
}

TEST(Recall, KeepsTheNewestLines) {
  Recall recall;
  for (int i = 0; i < 505; ++i) recall.Add("line " + std::to_string(i), i);
  ASSERT_EQ(recall.lines().size(), Recall::kMostLines);
  EXPECT_EQ(recall.lines().front().line, "line 5");
  std::string shown;
  // Each result is fed back as the shown text, as the box would do. The three presses beyond the
  // number of lines show that Up stays on the oldest one and does not wrap round.
  for (std::size_t i = 0; i < Recall::kMostLines + 3; ++i) shown = recall.Back(shown).value_or(shown);
  EXPECT_EQ(shown, "line 5") << "the oldest kept, where Up stops";

  std::vector<KeptLine> many;
  for (int i = 0; i < 600; ++i) many.push_back({"many " + std::to_string(i), 1, i});
  // Replace keeps to the same limit as Add and drops from the front: of 600 lines the first 100
  // go, so "many 100" is the oldest left.
  recall.Replace(many);
  ASSERT_EQ(recall.lines().size(), Recall::kMostLines);
  EXPECT_EQ(recall.lines().front().line, "many 100");
  EXPECT_EQ(recall.lines().back().line, "many 599");
}

}  // namespace
}  // namespace quorvast
