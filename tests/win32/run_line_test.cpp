// Enter in the box, what only Windows does: the line goes to ShellExecute, which
// starts a recorder or reports through the real message box. What both editions do
// is in tests/shared/run_action_test.cpp.
#include "command/run_line.h"

#include "support/box_fixture.h"
#include "win32/shell.h"

namespace quorvast::testing_support {
namespace {

using RunLineOnWindows = BoxTest;

struct LaunchCase {
  const char* name;
  std::wstring before;     // typed before the recorder's path
  std::wstring after;      // typed after it
  std::wstring arguments;  // what the recorder must receive after its name
  bool pasted = false;     // put in as pasting does, for what typing cannot enter
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class LaunchTest : public BoxTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, HandsTheSplitLineToTheShellAndRecordsItAsTyped) {
  toolkit_.ScriptDialogs();
  const LaunchCase& c = GetParam();
  const std::wstring line = c.before + RecorderPath() + c.after;
  if (c.pasted) {
    Paste(line);
    PressEnter();
  } else {
    Run(line);
  }
  const auto arguments = RecordedArguments();
  ASSERT_TRUE(arguments.has_value()) << "the recorder never ran";
  EXPECT_EQ(*arguments, c.arguments);
  EXPECT_EQ(BoxText(), L"") << "the box is cleared";
  ASSERT_NE(history(), nullptr);
  ASSERT_EQ(history()->Count(), 1);
  EXPECT_EQ(win32::Widen(history()->EntryAt(0)), line) << "recorded untrimmed";
}

INSTANTIATE_TEST_SUITE_P(Lines, LaunchTest,
                         // The parameters go to the program as one text, their inner spaces
                         // and tabs as they were.
                         ::testing::Values(LaunchCase{"SpacesAround", L"  ", L"   readme.txt  ", L"  readme.txt"},
                                           LaunchCase{"PastedTabInParameters", L"", L" a\tb", L"a\tb", true}),
                         [](const ::testing::TestParamInfo<LaunchCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(RunLineOnWindows, LaunchedProgramStartsInTheBoxFolder) {
  Run(RecorderPath());
  ASSERT_TRUE(RecordedArguments().has_value());
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  EXPECT_NE(ReadFile(record_file()).find("cwd: " + win32::Narrow(cwd)), std::string::npos);
}

// The real message box, found and dismissed from another thread while it is open.
TEST_F(RunLineOnWindows, NotFoundShowsTheRealMessageBox) {
  std::wstring title, text;
  std::thread dismisser([&] {
    for (int i = 0; i < 3000; ++i) {
      const HWND dialog = FindWindowW(L"#32770", L"Quorvast 1.2");
      if (dialog != nullptr) {
        wchar_t buffer[512] = L"";
        GetWindowTextW(dialog, buffer, 512);
        title = buffer;
        GetDlgItemTextW(dialog, 0xFFFF, buffer, 512);
        text = buffer;
        EXPECT_EQ(GetDlgItem(dialog, IDCANCEL), nullptr) << "only an OK button";
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(20);
    }
  });
  Run(L"no-such-program-q7");
  dismisser.join();
  EXPECT_EQ(title, L"Quorvast 1.2");
  EXPECT_EQ(text,
            L"This command was not found.  Remember if you wish to run a DOS system command, preclude it with "
            L"COMMAND /C ");
  EXPECT_EQ(BoxText(), L"");
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(history()->Count(), 1);
}

TEST_F(RunLineOnWindows, OtherShellFailuresAreSaidWithTheSystemsReason) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  const auto orphan = folder_.path() / L"notes.quorvast-no-association";
  std::ofstream(orphan) << "x";
  Run(orphan.wstring());
  const std::string reason = win32::SystemMessage(ERROR_NO_ASSOCIATION, orphan.wstring());
  EXPECT_EQ(reason.find("Error "), std::string::npos) << "the system has words for it: " << reason;
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"This command could not be run: " + reason});
  EXPECT_EQ(BoxText(), L"");
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(history()->Count(), 1);
}

TEST_F(RunLineOnWindows, AMissingFolderOnTheWayIsNotFound) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  Run((folder_.path() / L"no-such-folder-q7" / L"tool.exe").wstring());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string(toolkit_.real().edition_texts().not_found_message)});
}

// A file that is no program: the system's reason names it, its insert filled.
TEST_F(RunLineOnWindows, TheReasonNamesTheFileWhereTheSystemsTextHasAPlaceForIt) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  const auto program = folder_.path() / L"not-a-program.exe";
  std::ofstream(program, std::ios::binary) << std::string(4096, 'x');
  Run(program.wstring());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].rfind("This command could not be run: ", 0), 0u) << dialogs.messages[0];
  EXPECT_EQ(dialogs.messages[0].find('%'), std::string::npos) << dialogs.messages[0];
}

struct ExecuteCase {
  DWORD error;
  OpenResult result;
};

// ShellExecuteEx's answers as the box reads them: each failure but a missing file or
// folder carries the system's words, with the file where they have a place for it.
TEST(ExecuteAnswer, IsReadByItsLastError) {
  const std::wstring file = L"C:\\Tools\\tool.exe";
  const ExecuteCase cases[] = {
      {ERROR_FILE_NOT_FOUND, OpenResult::NotFound}, {ERROR_PATH_NOT_FOUND, OpenResult::NotFound},
      {ERROR_CANCELLED, OpenResult::Declined},      {ERROR_ACCESS_DENIED, OpenResult::Failed},
      {ERROR_BAD_EXE_FORMAT, OpenResult::Failed},   {ERROR_NO_ASSOCIATION, OpenResult::Failed},
      {ERROR_DLL_NOT_FOUND, OpenResult::Failed},
  };
  EXPECT_EQ(win32::OpenOutcomeOfExecute(TRUE, ERROR_ACCESS_DENIED, file), OpenOutcome{});
  for (const ExecuteCase& c : cases) {
    const OpenOutcome outcome = win32::OpenOutcomeOfExecute(FALSE, c.error, file);
    EXPECT_EQ(outcome.result, c.result) << c.error;
    EXPECT_EQ(outcome.reason, c.result == OpenResult::Failed ? win32::SystemMessage(c.error, file) : "") << c.error;
    EXPECT_EQ(outcome.reason.find("Error "), std::string::npos) << outcome.reason;
    EXPECT_EQ(outcome.reason.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(outcome.reason.find('%'), std::string::npos) << "no insert left: " << outcome.reason;
  }
  const std::string bad_format = win32::SystemMessage(ERROR_BAD_EXE_FORMAT, file);
  EXPECT_NE(bad_format.find("C:\\Tools\\tool.exe"), std::string::npos) << bad_format;
  EXPECT_EQ(win32::SystemMessage(0x2000FFFF, file), "Error 536936447") << "a number without words";
}

// Plain Enter goes to ShellExecuteExW too, whose last error tells a declined consent
// prompt (an installer's, regedit's) from a refusal: declining is no error.
TEST_F(RunLineOnWindows, DecliningTheConsentPromptOfAProgramIsNoError) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  std::vector<std::wstring> verbs;
  toolkit_.ScriptElevation(box().hwnd(), [&](SHELLEXECUTEINFOW& info) {
    verbs.push_back(info.lpVerb != nullptr ? info.lpVerb : L"<none>");
    SetLastError(ERROR_CANCELLED);
    return FALSE;
  });
  Run(L"setup-q7.exe /quiet");
  EXPECT_EQ(verbs, std::vector<std::wstring>{L"<none>"});
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(BoxText(), L"");
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(history()->Count(), 1);
}

TEST_F(RunLineOnWindows, LongLineAtTheBoxLimitIsHandled) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  const auto limit = static_cast<std::size_t>(SendMessageW(box().text1(), EM_GETLIMITTEXT, 0, 0));
  const std::wstring line = L"no-such-" + std::wstring(limit - 8, L'x');
  SetWindowTextW(box().text1(), line.c_str());
  PressEnter();
  EXPECT_EQ(dialogs.messages.size(), 1u);
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(history()->EntryAt(0).size(), limit);
  EXPECT_EQ(BoxText(), L"");
}

}  // namespace
}  // namespace quorvast::testing_support
