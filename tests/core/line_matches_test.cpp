// The kept lines that the completion list offers first, and their order: the lines
// that begin with the text, then those holding its words; within each, by how often
// and how lately they were run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/completion.h"

namespace quorvast {
namespace {

// A fixed present in seconds, so that the ages in the rows are exact and no result depends on the
// clock.
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The rules are held by pointer so that a row can choose between the Linux and the Windows ones.
// The order of the lines matters: among equal ranks, the line later in the list is shown first.
struct RankCase {
  const char* name;
  const CompletionRules* rules;
  std::vector<KeptLine> lines;  // oldest first
  std::string text;
  std::vector<std::string> shown;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class LineMatchesTest : public testing::TestWithParam<RankCase> {};

// The limit of 4 holds for every row. A kept line has to be shown exactly as it would be run, so
// both texts of a match are compared.
TEST_P(LineMatchesTest, OrdersTheKeptLinesByUse) {
  const RankCase& c = GetParam();
  std::vector<std::string> shown;
  for (const Match& match : LineMatches(c.text, c.lines, *c.rules, kNow, 4)) {
    EXPECT_TRUE(match.kept);
    EXPECT_EQ(match.line, match.shown);
    shown.push_back(match.line);
  }
  EXPECT_EQ(shown, c.shown);
}

const CompletionRules* const kLinux = &kLinuxCompletion;
const CompletionRules* const kWindows = &kWindowsCompletion;

// A rank is the count times a weight for the age. In "LatelyOutweighsOften" that is 1 * 8 for
// "make test", 7 * 1 for "make" and 3 * 2 for "make all". It orders lines only within their group:
// "gedit notes.txt" ranks 90 * 8 = 720 and still comes after "notepad" with 1, which begins with
// the text. In "AtMostTheLimit" all ranks are 8, so the oldest line, "a1", falls off.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineMatchesTest,
    testing::Values(
        RankCase{"NothingTyped", kLinux, {{"ls", 1, kNow}}, "", {}},
        RankCase{"BeginningBeforeWords",
                 kLinux,
                 {{"gedit notes.txt", 90, kNow}, {"notepad", 1, kNow - 30 * kDay}},
                 "note",
                 {"notepad", "gedit notes.txt"}},
        RankCase{"MoreOftenFirst",
                 kLinux,
                 {{"ls -l", 3, kNow - 30 * kDay}, {"ls -a", 1, kNow - 30 * kDay}, {"ls /", 2, kNow - 30 * kDay}},
                 "ls",
                 {"ls -l", "ls /", "ls -a"}},
        RankCase{"LatelyOutweighsOften",
                 kLinux,
                 {{"make", 7, kNow - 8 * kDay}, {"make test", 1, kNow - 10}, {"make all", 3, kNow - 2 * kDay}},
                 "ma",
                 {"make test", "make", "make all"}},  // ranks 8, 7, 6
        RankCase{"EqualRanksNewerFirst",
                 kLinux,
                 {{"vi c", 2, kNow - 3 * kHour}, {"vi a", 2, kNow - 2 * kHour}, {"vi b", 1, kNow - 10}},
                 "vi",
                 {"vi b", "vi a", "vi c"}},  // all rank 8
        RankCase{"EveryWordBeginsAWord",
                 kLinux,
                 {{"sudo git status", 1, kNow}, {"git stash", 1, kNow}, {"gitk status", 1, kNow}, {"git log", 9, kNow}},
                 "git st",
                 {"git stash", "gitk status", "sudo git status"}},
        RankCase{"WordsInAnyOrder", kLinux, {{"cp a.txt /tmp", 1, kNow}}, "/tm a.", {"cp a.txt /tmp"}},
        RankCase{"NotInsideAWord", kLinux, {{"gedit", 1, kNow}}, "edit", {}},
        RankCase{"TheTextItselfIsNoMatch", kLinux, {{"ls", 5, kNow}, {"ls -a", 1, kNow}}, "ls", {"ls -a"}},
        RankCase{"LinuxMindsCase", kLinux, {{"Make", 1, kNow}}, "ma", {}},
        RankCase{"WindowsIgnoresCase",
                 kWindows,
                 {{"NOTEPAD x", 1, kNow}, {"write Notes", 1, kNow - 2 * kDay}},
                 "note",
                 {"NOTEPAD x", "write Notes"}},
        RankCase{"AtMostTheLimit",
                 kLinux,
                 {{"a1", 1, kNow}, {"a2", 1, kNow}, {"a3", 1, kNow}, {"a4", 1, kNow}, {"a5", 1, kNow}},
                 "a",
                 {"a5", "a4", "a3", "a2"}}),
    [](const testing::TestParamInfo<RankCase>& param_info) { return std::string(param_info.param.name); });

// The weight is 8 up to an hour, 4 up to a day, 2 up to seven days and 1 beyond, each limit
// included. That is why the ages come in pairs, one on the limit and one a second past it. A
// negative age, a run dated after the present, counts as fresh.
TEST(LineRank, CountTimesTheWeightOfTheAge) {
  struct Age {
    std::int64_t age;
    std::uint64_t weight;
  };
  for (const Age& a : {Age{-kDay, 8}, Age{0, 8}, Age{kHour, 8}, Age{kHour + 1, 4}, Age{kDay, 4}, Age{kDay + 1, 2},
                       Age{7 * kDay, 2}, Age{7 * kDay + 1, 1}, Age{kNow, 1}}) {
    EXPECT_EQ(LineRank({"x", 3, kNow - a.age}, kNow), 3 * a.weight) << a.age;
  }
  // The product is 34359738360, which does not fit in 32 bits, so the count has to be widened
  // before it is multiplied.
  EXPECT_EQ(LineRank({"x", UINT32_MAX, kNow}, kNow), std::uint64_t{UINT32_MAX} * 8) << "no overflow";
}

}  // namespace
}  // namespace quorvast
