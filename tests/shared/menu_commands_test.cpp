// The menu's commands on either edition, run by the menu holder with the dialogs
// scripted: what each does to the box, to the settings file and to the chooser.
#include <fstream>
#include <sstream>

#include "shared/shared_box_test.h"
#include "windows/menu_holder.h"

namespace quorvast::testing_support {
namespace {

// The file as start-up finds it: a position and a green text colour.
constexpr char kFileBefore[] = "[Cmdline]\r\ntop= 5475\r\nleft= 7785\r\nfcolor=65280\r\n";
const std::string kPosition = "[Cmdline]\r\ntop= 5475\r\nleft= 7785\r\n";
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kWhite = 0xFFFFFF;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class MenuCommandsTest : public SharedBoxTest {
 protected:
  void SetUp() override {
    SharedBoxTest::SetUp();
    if (HasFatalFailure()) return;
    box().ScriptDialogs();
  }

  void Run(int command) { cmdline().menu_holder().RunCommand(command); }
  std::string FileNow() { return ReadBytes(box().settings_file()); }
};

// The colour commands, started from kFileBefore with the box green on the system's background.
class ColourCommandsTest : public MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    if (HasFatalFailure()) return;
    std::ofstream(box().settings_file(), std::ios::binary) << kFileBefore;
    cmdline().SetForeColour(kGreen);  // as start-up restores it from the file
  }
};

struct CommandCase {
  const char* name;
  int command;
  std::optional<Colour> answer;  // the chooser's; nothing is a cancel
  Colour fore;
  Colour back;
  std::string file;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ColourCommandTest : public ColourCommandsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ColourCommandTest, SetsTheBoxAndWritesTheFileAtOnce) {
  const CommandCase& c = GetParam();
  box().AnswerColours({c.answer});
  Run(c.command);
  EXPECT_EQ(FileNow(), c.file);
  EXPECT_EQ(cmdline().fore_colour(), c.fore);
  EXPECT_EQ(cmdline().back_colour(), c.back);
  EXPECT_TRUE(box().BoxIsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ColourCommandTest,
    ::testing::Values(CommandCase{"TextPicked", kChgTxtColor, kRed, kRed, kWindowColour, kPosition + "fcolor=255\r\n"},
                      CommandCase{"BackgroundPicked", kChgBkgColro, kWhite, kGreen, kWhite,
                                  kFileBefore + std::string("bcolor=16777215\r\n")},
                      CommandCase{"TextCancelled", kChgTxtColor, std::nullopt, kGreen, kWindowColour, kFileBefore},
                      CommandCase{"BackgroundCancelled", kChgBkgColro, std::nullopt, kGreen, kWindowColour,
                                  kFileBefore},
                      CommandCase{"DefaultColours", kMnudefaultclr, std::nullopt, kWindowTextColour, kWindowColour,
                                  kPosition + "fcolor=\r\nbcolor=\r\n"}),
    [](const ::testing::TestParamInfo<CommandCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(ColourCommandsTest, ChooserColourCarriesFromOneCommandToTheOther) {
  box().AnswerColours({kRed, kBlue, std::nullopt, std::nullopt, kWhite, std::nullopt});
  Run(kChgTxtColor);    // black at first; red picked
  Run(kChgBkgColro);    // opens with red; blue picked
  Run(kChgTxtColor);    // opens with blue; cancelled
  Run(kMnudefaultclr);  // leaves the chooser alone
  Run(kChgTxtColor);    // opens with blue still; cancelled
  Run(kChgBkgColro);    // opens with blue; white picked
  Run(kChgTxtColor);    // opens with white; cancelled
  EXPECT_EQ(box().ChooserInitialColours(), (std::vector<Colour>{0, kRed, kBlue, kBlue, kBlue, kWhite}));
  EXPECT_EQ(FileNow(), kPosition + "fcolor=\r\nbcolor=16777215\r\n");
  EXPECT_EQ(cmdline().fore_colour(), kWindowTextColour);
  EXPECT_EQ(cmdline().back_colour(), kWhite);
}

TEST_F(MenuCommandsTest, AboutShowsItsThreeLines) {
  Run(kMnuAbout);
  const auto messages = box().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Quorvast\r\nVersion 1.2\r\nA one-line run box for the desktop.");
  EXPECT_TRUE(box().BoxIsEnabled());
}

// Exit closes as every way of closing does: tests/shared/startup_test.cpp.

TEST_F(MenuCommandsTest, CommandHistoryShowsTheHistoryWindowCreatingItIfNeeded) {
  Run(kMnuHist);
  ASSERT_NE(cmdline().history().view(), nullptr) << "created by the command";
  EXPECT_EQ(cmdline().history().view()->Count(), 0);
  EXPECT_TRUE(box().PumpUntil([&] { return box().HistoryIsShown() && box().HistoryIsActive(); }))
      << "the history window is shown and active";
  EXPECT_FALSE(box().BoxIsActive());
  EXPECT_TRUE(box().PumpUntil([&] { return box().HistoryCorner() == box().BoxCorner(); }))
      << box().HistoryCorner().x << "," << box().HistoryCorner().y << " instead of " << box().BoxCorner().x << ","
      << box().BoxCorner().y;

  box().CloseHistoryWindow();
  ASSERT_EQ(cmdline().history().view(), nullptr);
  EXPECT_TRUE(box().PumpUntil([&] { return box().BoxIsActive(); }));
  box().RunLine("no-such-program-q7");  // recorded in a new, hidden history window
  const HistoryView* existing = cmdline().history().view();
  ASSERT_NE(existing, nullptr);
  EXPECT_FALSE(box().HistoryIsShown());
  Run(kMnuHist);
  EXPECT_EQ(cmdline().history().view(), existing) << "the existing window is shown";
  EXPECT_TRUE(box().PumpUntil([&] { return box().HistoryIsShown(); }));
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{"no-such-program-q7"});
  EXPECT_TRUE(box().BoxIsEnabled());
}

}  // namespace
}  // namespace quorvast::testing_support
