// Recall with Up and Down and the completion list under the box, on either edition:
// real key presses, the list read back from its own window.
#include <algorithm>
#include <fstream>

#include "shared/shared_box_test.h"

namespace quorvast::testing_support {
namespace {

// Types and presses keys as a user would, then reads back the box's text, the list's entries and
// the messages noted, to pin down how recall and completion answer. With the list closed, Up and
// Down walk the lines run; with it open they move its selection, so the tests open or close it on
// purpose first. The list changes as the event loop runs, so ListShows waits for it before a key
// relies on it.
class CompletionListTest : public SharedBoxTest {
 protected:
  void SetUp() override {
    SharedBoxTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, and the box may not exist then.
    if (!HasFatalFailure()) box().ScriptDialogs();  // the lines below are not found
  }

  // The list as its window shows it, once it shows `entries`.
  bool ListShows(const std::vector<std::string>& entries) {
    // The whole list must match, order included; an empty `entries` also matches a hidden list,
    // which reads as no entries.
    return box().PumpUntil([&] { return box().ListEntries() == entries; });
  }
};

TEST_F(CompletionListTest, UpAndDownRecallTheLinesRunEvenWithTheHistoryClosed) {
  box().RunLine("q7-first");
  box().RunLine("q7-second");
  // Run twice in a row, so that recall has a repeat to pass over: Up gives second, the next Up
  // first.
  box().RunLine("q7-second");
  cmdline().history().Show();
  box().CloseHistoryWindow();
  ASSERT_TRUE(box().PumpUntil([&] { return box().BoxIsActive(); }));
  box().Type("q7-");
  box().PressKeys({"Escape", "Up"});  // the list of the lines that begin so closed
  EXPECT_EQ(BoxText(), "q7-second");
  EXPECT_TRUE(box().ListEntries().empty()) << "recalling opens no list";
  box().PressKeys({"Up"});
  EXPECT_EQ(BoxText(), "q7-first") << "the same line twice in a row is one step";
  box().PressKeys({"Up"});
  EXPECT_EQ(BoxText(), "q7-first") << "past the oldest it stays";
  box().PressKeys({"Down"});
  EXPECT_EQ(BoxText(), "q7-second");
  box().PressKeys({"Down"});
  EXPECT_EQ(BoxText(), "q7-") << "past the newest: what was being typed";
  box().PressKeys({"Up"});
  box().Type("!");
  EXPECT_EQ(BoxText(), "q7-second!") << "the caret is at the end";
  // The three are from the three RunLine calls; recall and typing add none.
  EXPECT_EQ(box().Messages().size(), 3u) << "nothing ran";
}

TEST_F(CompletionListTest, ListsTheFolderMovesTakesAndCloses) {
  const std::filesystem::path folder = box().ScratchFolder() / "files";
  std::filesystem::create_directories(folder / "alpha");
  std::ofstream(folder / "alps.txt") << "x";
  std::ofstream(folder / "beta.txt") << "x";
  const std::string typed = box().TypedFolder(folder);
  // What TypedFolder adds after a name, the separator: "alpha/" less its five letters leaves "/"
  // on Linux.
  const std::string marked = box().TypedFolder("alpha").substr(std::string("alpha").size());
  box().Type(typed + "al");
  ASSERT_TRUE(ListShows({"alpha" + marked, "alps.txt"})) << "folders first, marked";
  EXPECT_EQ(box().ListSelection(), -1);
  box().PressKeys({"Down", "Down"});
  EXPECT_EQ(box().ListSelection(), 1);
  box().PressKeys({"Up"});
  EXPECT_EQ(box().ListSelection(), 0);
  box().PressKeys({"Tab"});
  EXPECT_EQ(BoxText(), typed + "alpha" + marked) << "Tab takes the match";
  EXPECT_TRUE(box().BoxIsActive()) << "and the focus stays";
  box().Type("x");  // the folder alpha is empty: no match
  EXPECT_TRUE(ListShows({}));
  box().PressKeys({"Escape"});
  EXPECT_EQ(BoxText(), typed + "alpha" + marked + "x") << "Escape with no list leaves the text";
  EXPECT_EQ(box().EndRequests(), 0);

  // Type adds to what the box holds, so the old path must go first.
  cmdline().view().SetText("");
  box().Type(typed + "b");
  ASSERT_TRUE(ListShows({"beta.txt"}));
  box().PressKeys({"Escape"});
  EXPECT_TRUE(ListShows({})) << "Escape closes the list";
  EXPECT_EQ(BoxText(), typed + "b") << "and leaves the text";
  box().Type("e");
  ASSERT_TRUE(ListShows({"beta.txt"})) << "the next key opens it again";
  box().PressKeys({"Right"});
  EXPECT_EQ(BoxText(), typed + "beta.txt") << "Right at the end takes the first when none is selected";
}

TEST_F(CompletionListTest, EnterRunsTheSelectedMatchElseTheText) {
  box().RunLine("q7-none alpha");
  box().Type("q7-none");
  // Enter must meet an open list with no selection to show that the text wins over the match.
  ASSERT_TRUE(ListShows({"q7-none alpha"}));
  box().PressKeys({"Return"});
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"q7-none alpha", "q7-none"})) << "the text as typed";
  box().Type("q7");
  ASSERT_TRUE(ListShows({"q7-none", "q7-none alpha"})) << "newest first";
  box().PressKeys({"Down", "Down", "Return"});
  EXPECT_EQ(HistoryEntries(), (std::vector<std::string>{"q7-none alpha", "q7-none", "q7-none alpha"}));
  ASSERT_EQ(box().Messages().size(), 3u);
  EXPECT_EQ(box().Messages()[2].box_text, "q7-none alpha") << "the match is in the box as it runs";
  EXPECT_EQ(BoxText(), "");
  EXPECT_TRUE(box().ListEntries().empty());

  // A program found by its name (Linux) or in its folder (Windows) reaches the recorder.
  const std::string recorder = box().RecorderCommand();
  // Three characters short, so that the rest of the file name has to come from the list.
  box().Type(recorder.substr(0, recorder.size() - 3));
  const std::string file_name = std::filesystem::path(recorder).filename().string();
  // Other programs may match too, so the name is looked for among the entries.
  ASSERT_TRUE(box().PumpUntil([&] {
    const auto entries = box().ListEntries();
    return std::find(entries.begin(), entries.end(), file_name) != entries.end();
  })) << "the recorder is not offered";
  const auto entries = box().ListEntries();
  const auto index = std::find(entries.begin(), entries.end(), file_name) - entries.begin();
  // One press more than the index, as the first Down selects entry 0: index 2 takes three.
  for (std::ptrdiff_t i = 0; i <= index; ++i) box().PressKeys({"Down"});
  box().PressKeys({"Return"});
  const auto parameters = box().RecordedParameters();
  ASSERT_TRUE(parameters.has_value()) << "the recorder never ran";
  EXPECT_EQ(*parameters, "");
  EXPECT_EQ(HistoryEntries().back(), recorder);
}

}  // namespace
}  // namespace quorvast::testing_support
