#include "command/recall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvast {
namespace {

// One key on a box that holds `shown`: what the box holds afterwards (the same text
// when the key recalled nothing).
enum class Key { Up, Down };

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
  for (const std::string& line : GetParam().run) recall.Add(line);
  int step_number = 0;
  for (const Step& step : GetParam().steps) {
    const auto recalled = step.key == Key::Up ? recall.Back(step.shown) : recall.Forward(step.shown);
    EXPECT_EQ(recalled.value_or(step.shown), step.expected) << "step " << step_number;
    ++step_number;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Histories, RecallTest,
    testing::Values(RecallCase{"NothingRun", {}, {{Key::Up, "typed", "typed"}, {Key::Down, "typed", "typed"}}},
                    RecallCase{"OneLine",
                               {"notepad"},
                               {{Key::Up, "", "notepad"}, {Key::Up, "notepad", "notepad"}, {Key::Down, "notepad", ""}}},
                    RecallCase{"NewestFirstThenForwardToTheDraft",
                               {"one", "two", "three"},
                               {{Key::Up, "dra", "three"},
                                {Key::Up, "three", "two"},
                                {Key::Up, "two", "one"},
                                {Key::Up, "one", "one"},  // past the oldest: it stays
                                {Key::Down, "one", "two"},
                                {Key::Down, "two", "three"},
                                {Key::Down, "three", "dra"},  // past the newest: what was being typed
                                {Key::Down, "dra", "dra"}}},
                    RecallCase{"SameLineInARowIsOneStep",
                               {"a", "b", "b", "b"},
                               {{Key::Up, "", "b"}, {Key::Up, "b", "a"}, {Key::Up, "a", "a"}}},
                    RecallCase{"SameLineApartIsTwoSteps",
                               {"a", "b", "a"},
                               {{Key::Up, "", "a"}, {Key::Up, "a", "b"}, {Key::Up, "b", "a"}, {Key::Up, "a", "a"}}},
                    RecallCase{"DownBeforeAnyUpRecallsNothing", {"a"}, {{Key::Down, "x", "x"}}},
                    RecallCase{"AnEditStartsAgainFromTheNewest",
                               {"one", "two"},
                               {{Key::Up, "", "two"},
                                {Key::Up, "two", "one"},
                                {Key::Up, "one!", "two"},  // edited: the edit is the new draft
                                {Key::Down, "two", "one!"}}},
                    RecallCase{
                        "DownAfterAnEditRecallsNothing", {"one"}, {{Key::Up, "", "one"}, {Key::Down, "on", "on"}}},
                    RecallCase{"SpacesAreKept", {"  spaced  "}, {{Key::Up, "", "  spaced  "}}}),
    [](const testing::TestParamInfo<RecallCase>& param_info) { return std::string(param_info.param.name); });

TEST(Recall, ARunLineEndsTheRecallAndCountsFromTheNewest) {
  Recall recall;
  recall.Add("one");
  recall.Add("two");
  EXPECT_EQ(recall.Back(""), "two");
  EXPECT_EQ(recall.Back("two"), "one");
  recall.Add("one");  // run again: newest now, apart from the first "one"
  EXPECT_EQ(recall.Back(""), "one");
  EXPECT_EQ(recall.Back("one"), "two");
  EXPECT_EQ(recall.lines(), (std::vector<std::string>{"one", "two", "one"}));
}

TEST(Recall, KeepsTheLastThousandLines) {
  Recall recall;
  for (int i = 0; i < 1005; ++i) recall.Add("line " + std::to_string(i));
  ASSERT_EQ(recall.lines().size(), Recall::kMostLines);
  EXPECT_EQ(recall.lines().front(), "line 5");
  std::string shown;
  for (std::size_t i = 0; i < Recall::kMostLines + 3; ++i) shown = recall.Back(shown).value_or(shown);
  EXPECT_EQ(shown, "line 5") << "the oldest kept, where Up stops";
}

}  // namespace
}  // namespace quorvast
