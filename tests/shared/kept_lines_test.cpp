// The lines run, kept in a file beside cmdline.ini on either edition: the list under
// the box offers them by use, Shift+Delete forgets one, Up walks them; and the names
// in a line replaced before the shell sees it, while the line is kept as typed.
#include <cstdlib>

#include "command/history_file.h"
#include "core/settings_test_support.h"
#include "shared/shared_box_test.h"

namespace quorvast::testing_support {
namespace {

using KeptLinesTest = SharedBoxTest;

// The lines the file holds, oldest first, without their counts and times.
std::vector<std::string> LinesIn(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  // ParseHistory gives the records in the file's order, so the newest line is last.
  for (const KeptLine& kept : ParseHistory(ReadBytes(file))) lines.push_back(kept.line);
  return lines;
}

TEST_F(KeptLinesTest, TheListOffersThemByUseAndShiftDeleteForgetsOne) {
  box().ScriptDialogs();
  const std::string recorder = box().RecorderCommand();
  const std::filesystem::path file = box().settings_file().parent_path() / std::string(kHistoryFileName);
  // Run as one, two, one: the file keeps a line once, moved to the end, so it reads two, one, with
  // a count of 2 for one.
  for (const char* word : {" one", " two", " one"}) box().RunLine(recorder + word);
  EXPECT_EQ(LinesIn(file), (std::vector<std::string>{recorder + " two", recorder + " one"})) << "run again: the newest";
  EXPECT_EQ(ParseHistory(ReadBytes(file)).back().count, 2u);
  // The bound lies in September 2020, so a time left at zero fails.
  EXPECT_GT(ParseHistory(ReadBytes(file)).back().time, 1'600'000'000) << "when it ran, in seconds since 1970";

  box().Type(recorder + " ");
  ASSERT_TRUE(box().PumpUntil([&] { return box().ListEntries().size() == 2; }));
  EXPECT_EQ(box().ListEntries(), (std::vector<std::string>{recorder + " one", recorder + " two"})) << "by use";
  // Down selects the first entry; PressKeys does not wait for what shift+Delete does, so the next
  // statement has to.
  box().PressKeys({"Down", "shift+Delete"});
  ASSERT_TRUE(box().PumpUntil([&] { return box().ListEntries() == std::vector<std::string>{recorder + " two"}; }))
      << "the line leaves the list";
  EXPECT_EQ(box().ListSelection(), 0) << "the selection stays in its place";
  EXPECT_EQ(LinesIn(file), std::vector<std::string>{recorder + " two"}) << "and the file";
  EXPECT_EQ(BoxText(), recorder + " ") << "the text stays";

  // Escape closes the list first; with it open, Up would move the selection.
  box().PressKeys({"Escape", "Up"});
  EXPECT_EQ(BoxText(), recorder + " two");
  // Only one line is left to recall, so a second Up has nowhere to go.
  box().PressKeys({"Up"});
  EXPECT_EQ(BoxText(), recorder + " two") << "the forgotten line is not recalled";
  EXPECT_EQ(HistoryEntries().size(), 3u) << "the history window keeps this run's lines";
  EXPECT_TRUE(box().Messages().empty());
}

TEST_F(KeptLinesTest, ShiftDeleteWithNoLineSelectedIsTheBoxsOwn) {
  box().ScriptDialogs();
  const std::string recorder = box().RecorderCommand();
  box().RunLine(recorder + " one");
  box().Type(recorder + " ");
  ASSERT_TRUE(box().PumpUntil([&] { return box().ListEntries().size() == 1; }));
  // Down is sent after shift+Delete, so once its selection shows, the earlier key has been dealt
  // with too.
  box().PressKeys({"shift+Delete", "Down"});  // nothing selected: nothing forgotten
  ASSERT_TRUE(box().PumpUntil([&] { return box().ListSelection() == 0; }));
  EXPECT_EQ(box().ListEntries(), std::vector<std::string>{recorder + " one"});
}

TEST_F(KeptLinesTest, NamesAreReplacedBeforeTheShellAndTheLineIsKeptAsTyped) {
  box().ScriptDialogs();
  const bool windows = box().completion_rules().expands_variables;
  // PATH must be set, as its value goes into the expected text.
  const std::string path = std::getenv("PATH");
  // On Windows an unknown %NAME% stays as typed; on Linux an unknown ${NAME} becomes nothing and
  // single quotes keep $PATH from being replaced. With PATH as /bin, the Linux line gives [/bin]
  // $PATH x.
  const std::string typed = windows ? " [%PATH%] %NO_SUCH_Q7%" : " [$PATH] '$PATH' ${NO_SUCH_Q7}x";
  const std::string received = windows ? "[" + path + "] %NO_SUCH_Q7%" : "[" + path + "] $PATH x";
  const std::string line = box().RecorderCommand() + typed;
  box().RunLine(line);
  // RecordedParameters waits for the recorder; if it never ran, nothing comes back and the
  // comparison fails.
  EXPECT_EQ(box().RecordedParameters(), received);
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{line});
  EXPECT_EQ(LinesIn(box().settings_file().parent_path() / std::string(kHistoryFileName)),
            std::vector<std::string>{line});
}

}  // namespace
}  // namespace quorvast::testing_support
