// Enter in the box on either edition: what runs, what is recorded, what ends the box.
#include "command/run_line.h"
#include "settings/number_text.h"
#include "shared/shared_box_test.h"
#include "text/trim.h"

namespace quorvast::testing_support {
namespace {

using RunAction = SharedBoxTest;

// The text in `after` is joined straight onto the recorder's command, so a case with parameters
// starts with its own space. The recorder is expected to get them without it: " readme.txt"
// arrives as "readme.txt", and an empty `after` gives empty parameters.
struct LaunchCase {
  const char* name;
  std::string after;       // typed after the recorder's command
  std::string parameters;  // what the recorder must receive
};

// GoogleTest finds this function through the namespace of its argument and prints the case's name
// when a test fails. It has to stay in the same namespace as the struct.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class RecorderLaunchTest : public SharedBoxTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(RecorderLaunchTest, StartsTheFileWithItsParametersAndRecordsTheLineAsTyped) {
  box().ScriptDialogs();
  const LaunchCase& c = GetParam();
  const std::string line = box().RecorderCommand() + c.after;
  box().RunLine(line);
  const auto parameters = box().RecordedParameters();
  // This has to be an ASSERT, because the next line dereferences the optional, which is undefined
  // when nothing was recorded.
  ASSERT_TRUE(parameters.has_value()) << "the recorder never ran";
  EXPECT_EQ(*parameters, c.parameters);
  EXPECT_EQ(BoxText(), "") << "the box is cleared";
  // Compares the whole list with one entry, so a second entry fails as well as a trimmed one.
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{line}) << "recorded untrimmed";
  EXPECT_TRUE(box().Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, RecorderLaunchTest,
                         ::testing::Values(LaunchCase{"NameAndParameters", " readme.txt", "readme.txt"},
                                           LaunchCase{"NameAlone", "", ""},
                                           LaunchCase{"Unicode", " \u7B14\u8BB0 \u00E9t\u00E9 \U0001F600",
                                                      "\u7B14\u8BB0 \u00E9t\u00E9 \U0001F600"}),
                         [](const ::testing::TestParamInfo<LaunchCase>& param_info) {
                           // The result becomes part of the test's name, which GoogleTest limits
                           // to letters, digits and underscores and wants unique within the table.
                           return std::string(param_info.param.name);
                         });

struct IdleCase {
  const char* name;
  std::string line;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleLineTest : public SharedBoxTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleLineTest, DoesNothingAtAll) {
  box().ScriptDialogs();
  box().RunLine(GetParam().line);
  // The comparison is exact, so "  SeTuP " must keep its case and its outer spaces.
  EXPECT_EQ(BoxText(), GetParam().line) << "the box keeps what it holds";
  // Asks for the window itself, since HistoryEntries() gives an empty list both without a window
  // and with an empty one.
  EXPECT_EQ(cmdline().history().view(), nullptr) << "nothing recorded";
  EXPECT_TRUE(box().Messages().empty());
  EXPECT_EQ(box().EndRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, IdleLineTest,
                         ::testing::Values(IdleCase{"Empty", ""}, IdleCase{"OneSpace", " "},
                                           IdleCase{"SpacesOnly", "     "}, IdleCase{"Setup", "setup"},
                                           IdleCase{"SetupWithSpaces", "  SeTuP "}),
                         [](const ::testing::TestParamInfo<IdleCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

class ExitWordTest : public SharedBoxTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExitWordTest, ClosesAfterSavingThePositionWithoutRecording) {
  box().RunLine(GetParam());
  // The box asks to close once Enter's handler has returned.
  ASSERT_TRUE(box().PumpUntil([&] { return box().EndRequests() > 0; })) << "the box did not close";
  // The wait ends at the first request, so this also catches a second one made by then.
  EXPECT_EQ(box().EndRequests(), 1);
  EXPECT_EQ(cmdline().history().view(), nullptr) << "the keyword is not recorded";
  const TwipPoint position = cmdline().view().Position();
  // The settings file holds a position with a space where a minus sign would stand, as in "top=
  // 5475", so the expected text is trimmed before it is compared with the value read back.
  EXPECT_EQ(box().settings().ReadSetting("top").text, std::string(TrimSpaces(NumberToText(position.top))));
  EXPECT_EQ(box().settings().ReadSetting("left").text, std::string(TrimSpaces(NumberToText(position.left))));
}

// No name generator is given here, so GoogleTest numbers these cases. The spellings with spaces
// could not serve as test names.
INSTANTIATE_TEST_SUITE_P(Spellings, ExitWordTest, ::testing::Values("exit", "EXIT", "  eXiT  "));

TEST_F(RunAction, ExitWithParametersIsALaunch) {
  box().ScriptDialogs();
  box().RunLine("exit now");
  EXPECT_EQ(box().EndRequests(), 0);
  // Stops the test unless there is exactly one message, which keeps the index below in range.
  ASSERT_EQ(box().Messages().size(), 1u) << "the shell was asked to start 'exit', which is no program here";
  EXPECT_EQ(box().Messages()[0].text, box().edition_texts().not_found_message);
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{"exit now"});
}

TEST_F(RunAction, NotFoundIsReportedThenRecordedAndCleared) {
  box().ScriptDialogs();
  box().RunLine("no-such-program-q7 now");
  const auto messages = box().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, box().edition_texts().not_found_message);
  // `box_text` is compared with the full line, while BoxText() is empty at the end: the line was
  // still in the box when the message showed, and the clearing came later.
  EXPECT_EQ(messages[0].box_text, "no-such-program-q7 now") << "recorded only after the message";
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{"no-such-program-q7 now"});
  EXPECT_EQ(BoxText(), "");
}

}  // namespace
}  // namespace quorvast::testing_support
