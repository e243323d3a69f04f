// The kept lines' file: its form, what a hostile file gives, two copies that change it
// in turn, and the key that turns the keeping off, over real files.
#include "command/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "settings/settings.h"
#include "settings_test_support.h"

namespace quorvast {
namespace {

using testing_support::ReadBytes;
using testing_support::TestFolder;
using testing_support::WriteBytes;
using namespace std::string_literals;

struct ParseCase {
  const char* name;
  // A std::string, so that a case can hold a NUL. Such a case needs the s suffix on its literal,
  // since a plain one would end at the first NUL.
  std::string bytes;
  // Each entry is given as text, count and time, whereas a line of the file has the count first,
  // then the time, then the text.
  std::vector<KeptLine> lines;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseHistoryTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseHistoryTest, ReadsTheEntriesItCanAndSkipsTheRest) {
  // The whole vector is compared, so a bad line that was let through shows as an extra entry, and
  // a wrong order fails as well.
  EXPECT_EQ(ParseHistory(GetParam().bytes), GetParam().lines);
}

const std::string kLongLine(kLongestKeptLine, 'x');  // the longest kept
const std::string kMark(kHistoryMark);

INSTANTIATE_TEST_SUITE_P(
    Files, ParseHistoryTest,
    testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"OldestFirst",
                  "3 100 notepad readme.txt\n1 200   spaced  \n",
                  {{"notepad readme.txt", 3, 100}, {"  spaced  ", 1, 200}}},
        ParseCase{"Utf8",
                  "1 5 \xE7\xAC\x94\xE8\xAE\xB0 \xF0\x9F\x98\x80\n",
                  {{"\xE7\xAC\x94\xE8\xAE\xB0 \xF0\x9F\x98\x80", 1, 5}}},
        ParseCase{"TwiceKeepsTheLaterPlaceWithTheCountsAdded", "2 10 a\n1 20 b\n3 5 a\n", {{"b", 1, 20}, {"a", 5, 10}}},
        ParseCase{"MalformedLinesSkipped",
                  "x 1 a\n1 b\n0 1 zero\n1 1 \n-1 1 neg\n 1 1 lead\n1  1 two spaces\n"
                  "99999999999 1 too big\n1 99999999999999999999 too late\n1 2 good\n",
                  {{"good", 1, 2}}},
        ParseCase{"BinaryAndControlCharactersSkipped",
                  "1 1 nul\0here\n1 1 bell\a\n1 1 \xFF\xFE\n1 1 \xC0\xAF\n1 1 \xED\xA0\x80\n1 1 tab\tok\n"s,
                  {{"tab\tok", 1, 1}}},
        ParseCase{"CarriageReturnSkipped", "1 1 dos\r\n1 2 unix\n", {{"unix", 1, 2}}},
        ParseCase{"TheLineCutOffAtTheEndSkipped", "1 1 whole\n1 2 cut", {{"whole", 1, 1}}},
        ParseCase{"TooLongALineSkipped", "1 1 " + kLongLine + "y\n1 2 short\n", {{"short", 1, 2}}},
        ParseCase{"TheLongestLineKept",
                  "4294967295 9223372036854775807 " + kLongLine + "\n",
                  {{kLongLine, 4294967295u, 9223372036854775807}}},
        ParseCase{"TheMarkIsNoEntry", kMark + "1 1 a\n", {{"a", 1, 1}}}),
    [](const testing::TestParamInfo<ParseCase>& param_info) { return std::string(param_info.param.name); });

TEST(ParseHistory, KeepsTheNewestOfTooManyAndReadsNoFurtherThanItsBound) {
  std::string bytes;
  for (int i = 0; i < 600; ++i) bytes += "1 " + std::to_string(i) + " line " + std::to_string(i) + "\n";
  const std::vector<KeptLine> lines = ParseHistory(bytes);
  ASSERT_EQ(lines.size(), Recall::kMostLines);
  EXPECT_EQ(lines.front().line, "line 100");
  EXPECT_EQ(lines.back().line, "line 599");

  // Endless short lines: only what lies within the bound is read.
  std::string endless;
  while (endless.size() < 2 * kMostHistoryBytes) endless += "1 1 a\n";
  // This entry starts after at least twice the bound, so its absence shows that reading stopped.
  // "1 1 a\n" is 6 bytes long, so kMostHistoryBytes / 6 whole entries lie within the bound, and
  // being equal they merge into one with that count.
  endless += "1 2 beyond\n";
  EXPECT_EQ(ParseHistory(endless),
            (std::vector<KeptLine>{{"a", static_cast<std::uint32_t>(kMostHistoryBytes / 6), 1}}));
}

TEST(ParseHistory, RefusesAControlCharacterOrAStrayByteAnywhereInALongLine) {
  // Each bad byte at each place of a line of 17 bytes; the bytes just inside the
  // printable range, and a tab, are kept.
  std::string bytes;
  // 0x1F is the last control character before the blank and 0x7F follows the tilde. 0x80 and 0xFF
  // can never begin a UTF-8 character.
  for (const char bad : {'\0', '\x1F', '\x7F', '\x80', '\xFF'}) {
    for (std::size_t at = 0; at < 17; ++at) {
      std::string line(17, 'm');
      line[at] = bad;
      bytes += "1 1 " + line + "\n";
    }
  }
  // The only line that may survive, also 17 bytes long. Blank (0x20) and tilde (0x7E) are the
  // neighbours of the refused 0x1F and 0x7F.
  bytes += "1 2 \t !~ ~~~~~~~~ ~~ \n";
  EXPECT_EQ(ParseHistory(bytes), (std::vector<KeptLine>{{"\t !~ ~~~~~~~~ ~~ ", 1, 2}}));
}

TEST(ParseHistory, ReadsLinesOfEveryLengthWholeWhereverTheyLie) {
  // Lengths up to the longest kept, and one line longer than several thousand bytes,
  // so that line ends fall everywhere in a large file.
  std::vector<KeptLine> kept;
  std::string bytes;
  for (std::size_t i = 0; i < 60; ++i) {
    if (i == 30) bytes += "1 1 " + std::string(3 * kLongestKeptLine, 'z') + "\n";
    KeptLine line{std::to_string(i) + std::string((i * 577) % (kLongestKeptLine - 24), static_cast<char>('a' + i % 26)),
                  static_cast<std::uint32_t>(i + 1), static_cast<std::int64_t>(i)};
    bytes += FormatHistory({line});
    kept.push_back(std::move(line));
  }
  EXPECT_EQ(ParseHistory(bytes), kept);
}

TEST(FormatHistory, GivesBackWhatItReads) {
  const std::vector<KeptLine> lines{
      {"notepad readme.txt", 3, 1700000000}, {" a  b ", 1, 0}, {"\xC3\xA9t\xC3\xA9", 7, 42}};
  EXPECT_EQ(FormatHistory(lines),
            "# quorvast history 2\n3 1700000000 notepad readme.txt\n1 0  a  b \n7 42 \xC3\xA9t\xC3\xA9\n");
  EXPECT_EQ(ParseHistory(FormatHistory(lines)), lines);
}

TEST(ReadHistory, TellsTheProgramsOwnFileAndWhetherLinesOfItWereSkipped) {
  struct Case {
    std::string bytes;
    bool own;
    bool skipped;
  };
  const Case cases[] = {
      {"", true, false},
      {kMark, true, false},
      {kMark + "1 1 a\n\n", true, false},
      {kMark + "1 1 a\nnotes\n", true, true},
      {kMark + "1 1 a\n1 2 cut", true, true},
      {kMark + "1 1 " + kLongLine + "y\n", true, true},
      {"# quorvast history 3\n1 1 a\n", false, false},
      {"1 1 a\n", false, false},
      {"shopping\nmilk\n", false, false},
  };
  for (const Case& c : cases) {
    const HistoryText text = ReadHistory(c.bytes);
    EXPECT_EQ(text.own, c.own) << c.bytes.substr(0, 40);
    EXPECT_EQ(text.lines_skipped, c.skipped) << c.bytes.substr(0, 40);
    if (!c.own) {
      EXPECT_TRUE(text.lines.empty());
    }
  }
  EXPECT_TRUE(IsOldHistory("3 100 notepad readme.txt\n\n1 200 " + kLongLine + "y\n"));
  for (const std::string& other : {""s, "1 1 a"s, "notes\n1 1 a\n"s, kMark + "1 1 a\n", "1 x a\n"s}) {
    EXPECT_FALSE(IsOldHistory(other)) << other;
  }
}

TEST(KeepsHistory, OnlyZeroTurnsItOff) {
  EXPECT_FALSE(KeepsHistory({1, "0", true}));
  // The value is judged as text, not as a number: "00" leaves the keeping on, and so does an empty
  // value.
  for (const char* value : {"", "1", "00", "off", "no"}) EXPECT_TRUE(KeepsHistory({0, value, true})) << value;
  EXPECT_TRUE(KeepsHistory({})) << "no key";
}

class HistoryFileTest : public testing::Test {
 protected:
  // With users set, the folder counts as the user's own and may be made when it is missing. The
  // lambda holds copies of its values, because it is called after this function has returned.
  HistoryFile FileIn(const std::filesystem::path& folder, bool users = false) {
    const std::string place = TestFolder::Utf8Of(folder);
    return HistoryFile(SystemFiles(), [place, users] { return HistoryPlace{place, users}; });
  }
  std::filesystem::path file() const { return folder_.path() / std::string(kHistoryFileName); }

  // GoogleTest builds a new fixture for each test, so none finds a file left by another.
  TestFolder folder_;
};

TEST_F(HistoryFileTest, TwoCopiesChangingItInTurnKeepEachOthersLines) {
  const HistoryFile first = FileIn(folder_.path());
  const HistoryFile second = FileIn(folder_.path());
  EXPECT_EQ(first.Load(), std::nullopt) << "no file yet";
  ASSERT_TRUE(first.Change([](Recall& lines) { lines.Add("ls", 10); }));
  ASSERT_TRUE(second.Change([](Recall& lines) { lines.Add("make", 20); }));
  const auto after = first.Change([](Recall& lines) { lines.Add("ls", 30); });
  const std::vector<KeptLine> expected{{"make", 1, 20}, {"ls", 2, 30}};
  EXPECT_EQ(after, expected) << "the second copy's line stays";
  EXPECT_EQ(ReadBytes(file()), kMark + "1 20 make\n2 30 ls\n");
  ASSERT_TRUE(second.Change([](Recall& lines) { lines.Remove("ls"); }));
  EXPECT_EQ(first.Load(), (std::vector<KeptLine>{{"make", 1, 20}}));
}

TEST_F(HistoryFileTest, AHostileFileIsReadWithinItsBoundAndKeptAsideBeforeItIsReplaced) {
  std::string hostile(3 * kMostHistoryBytes, '\0');
  hostile.replace(0, kMark.size() + 9, kMark + "1 1 good\n");
  WriteBytes(file(), hostile);
  EXPECT_EQ(FileIn(folder_.path()).Load(), (std::vector<KeptLine>{{"good", 1, 1}}));
  ASSERT_TRUE(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("new", 2); }));
  EXPECT_EQ(ReadBytes(file()), kMark + "1 1 good\n1 2 new\n");
  EXPECT_EQ(ReadBytes(folder_.path() / std::string(kHistoryCopyName)), hostile.substr(0, kMostHistoryBytes))
      << "what it held, as far as it was read";
}

TEST_F(HistoryFileTest, LinesThatCannotBeReadAreCopiedAsideOnceForEachFileThatHeldThem) {
  const std::filesystem::path copy = folder_.path() / std::string(kHistoryCopyName);
  const std::string edited = kMark + "1 1 ls\nmy note\n2 2 make\n";
  WriteBytes(file(), edited);
  ASSERT_TRUE(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("a", 3); }));
  EXPECT_EQ(ReadBytes(file()), kMark + "1 1 ls\n2 2 make\n1 3 a\n");
  EXPECT_EQ(ReadBytes(copy), edited);
  ASSERT_TRUE(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("b", 4); }));
  EXPECT_EQ(ReadBytes(copy), edited) << "a whole file is no reason for a copy";
  const std::string damaged = ReadBytes(file()) + "1 5 cut";
  WriteBytes(file(), damaged);
  ASSERT_TRUE(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("c", 6); }));
  EXPECT_EQ(ReadBytes(copy), damaged) << "the one copy, of the latest such file";
}

TEST_F(HistoryFileTest, AFileThatIsNotTheProgramsOwnIsNeverWrittenOver) {
  for (const std::string& notes : {"shopping\nmilk\nbread\n"s, "1 1 a\n"s, "# quorvast history 3\n1 1 a\n"s}) {
    WriteBytes(file(), notes);
    EXPECT_EQ(FileIn(folder_.path()).Load(), std::nullopt) << notes;
    EXPECT_EQ(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("ls", 1); }), std::nullopt) << notes;
    EXPECT_EQ(ReadBytes(file()), notes);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / std::string(kHistoryCopyName)));
}

TEST_F(HistoryFileTest, TheReleasesBeforeFileIsTakenOverOnceAndLeftAsItWas) {
  const std::filesystem::path old = folder_.path() / std::string(kOldHistoryFileName);
  const std::string before = "3 100 notepad readme.txt\n1 200 ls\n";
  WriteBytes(old, before);
  EXPECT_EQ(FileIn(folder_.path()).Load(), (std::vector<KeptLine>{{"notepad readme.txt", 3, 100}, {"ls", 1, 200}}));
  ASSERT_TRUE(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("make", 300); }));
  EXPECT_EQ(ReadBytes(file()), kMark + "3 100 notepad readme.txt\n1 200 ls\n1 300 make\n");
  EXPECT_EQ(ReadBytes(old), before) << "left as it was";
  WriteBytes(old, before + "1 400 later\n");
  ASSERT_TRUE(FileIn(folder_.path()).Change([](Recall& lines) { lines.Remove("ls"); }));
  EXPECT_EQ(ReadBytes(file()), kMark + "3 100 notepad readme.txt\n1 300 make\n") << "taken over once only";
}

TEST_F(HistoryFileTest, ANotesFileOfTheOldNameIsNoneOfTheProgramsAndStaysAsItIs) {
  const std::filesystem::path old = folder_.path() / std::string(kOldHistoryFileName);
  WriteBytes(old, "shopping\nmilk\nbread\n");
  EXPECT_EQ(FileIn(folder_.path()).Load(), std::nullopt);
  ASSERT_TRUE(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("ls", 1); }));
  EXPECT_EQ(ReadBytes(file()), kMark + "1 1 ls\n");
  EXPECT_EQ(ReadBytes(old), "shopping\nmilk\nbread\n");
}

TEST_F(HistoryFileTest, ALineLongerThanTheBoundIsNotKept) {
  const std::string longest(kLongestKeptLine, 'x');
  const auto kept = FileIn(folder_.path()).Change([&](Recall& lines) {
    lines.Add(longest, 1);
    lines.Add(longest + "y", 2);
  });
  EXPECT_EQ(kept, (std::vector<KeptLine>{{longest, 1, 1}}));
  EXPECT_EQ(FileIn(folder_.path()).Load(), kept) << "what was written is read back at the next run";
}

TEST_F(HistoryFileTest, WhatCannotBeReadOrWrittenIsDoneWithout) {
  // A folder under the file's own name can be neither read as a file nor written over, so loading
  // and changing both have to give nullopt.
  std::filesystem::create_directory(file());  // something that is no file
  EXPECT_EQ(FileIn(folder_.path()).Load(), std::nullopt);
  EXPECT_EQ(FileIn(folder_.path()).Change([](Recall& lines) { lines.Add("ls", 1); }), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_directory(file())) << "left as it was";
  EXPECT_EQ(FileIn(folder_.path() / "missing").Change([](Recall& lines) { lines.Add("ls", 1); }), std::nullopt)
      << "a folder that is not there is not made unless it is the user's";
  // The change itself does nothing, so the nullopt comes from the place alone.
  EXPECT_EQ(HistoryFile(SystemFiles(), [] { return HistoryPlace{}; }).Change([](Recall&) {}), std::nullopt)
      << "an unknown folder";
}

TEST_F(HistoryFileTest, TheUsersFolderIsMadeAtTheFirstWrite) {
  const std::filesystem::path state = folder_.path() / "state" / "quorvast";
  ASSERT_TRUE(FileIn(state, true).Change([](Recall& lines) { lines.Add("ls", 1); }));
  EXPECT_EQ(ReadBytes(state / std::string(kHistoryFileName)), kMark + "1 1 ls\n");
}

}  // namespace
}  // namespace quorvast
