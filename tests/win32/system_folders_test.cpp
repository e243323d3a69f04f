// The 64-bit system folder for the 32-bit box: a path into System32 goes through
// Sysnative under WOW64, and a program that lives only in the 64-bit System32 runs
// by its path, by the variables that name the Windows folder, and by its bare name,
// and is listed under System32. The WOW64 cases run in a 64-bit prefix
// (system_folders_in_64_bit_windows.sh), which has such a program.
#include "win32/system_folders.h"

#include "support/box_fixture.h"
#include "win32/completion_sources.h"
#include "win32/shell.h"

namespace quorvast::testing_support {
namespace {

struct SysnativeCase {
  const wchar_t* path;
  std::optional<std::wstring> native;
};

TEST(SysnativePath, TakesTheSystemFolderAndWhatLiesInIt) {
  const SysnativeCase cases[] = {
      {L"C:\\Windows\\System32\\wsl.exe", L"C:\\Windows\\Sysnative\\wsl.exe"},
      {L"c:\\WINDOWS\\sYSTEM32\\wsl.exe", L"C:\\Windows\\Sysnative\\wsl.exe"},
      {L"C:/Windows/System32/wsl.exe", L"C:\\Windows\\Sysnative/wsl.exe"},
      {L"C:\\Windows\\System32", L"C:\\Windows\\Sysnative"},
      {L"C:\\Windows\\System32\\", L"C:\\Windows\\Sysnative\\"},
      {L"C:\\Windows\\System32\\drivers\\etc", L"C:\\Windows\\Sysnative\\drivers\\etc"},
      {L"C:\\Windows\\System320\\x.exe", std::nullopt},
      {L"C:\\Windows\\SysWOW64\\x.exe", std::nullopt},
      {L"C:\\Windows\\System", std::nullopt},
      {L"D:\\Windows\\System32\\x.exe", std::nullopt},
      {L"\\\\host\\C$\\Windows\\System32\\x.exe", std::nullopt},
      {L"wsl", std::nullopt},
      {L"", std::nullopt},
  };
  for (const SysnativeCase& c : cases) EXPECT_EQ(win32::SysnativePathOf(c.path, L"C:\\Windows"), c.native) << c.path;
  EXPECT_EQ(win32::SysnativePathOf(L"\\System32\\x.exe", L""), std::nullopt) << "no Windows folder";
  for (const SysnativeCase& c : cases) {
    if (!c.native) continue;
    // The way back: Sysnative becomes System32, what follows it stays.
    EXPECT_EQ(win32::System32PathOf(*c.native, L"C:\\Windows"),
              L"C:\\Windows\\System32" + std::wstring(c.path).substr(19))
        << c.path;
  }
  EXPECT_EQ(win32::System32PathOf(L"C:\\Windows\\SysnativeX\\x.exe", L"C:\\Windows"), std::nullopt);
  EXPECT_EQ(win32::System32PathOf(L"C:\\Windows\\System32\\x.exe", L"C:\\Windows"), std::nullopt);
}

TEST(SysnativePath, OutsideWow64EveryPathStaysAsItIs) {
  if (win32::RunsUnderWow64()) GTEST_SKIP() << "under WOW64: see InWow64";
  for (const wchar_t* path : {L"C:\\Windows\\System32\\x.exe", L"%SystemRoot%\\System32\\x.exe"}) {
    EXPECT_EQ(win32::NativeSystemPath(path), path);
  }
  EXPECT_EQ(win32::FindInNativeSystemFolder(L"cmd"), std::nullopt);
  EXPECT_EQ(win32::ElevatedSystemPath(L"C:\\Windows\\Sysnative\\x.exe"), L"C:\\Windows\\Sysnative\\x.exe");
  wchar_t folder[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(folder, MAX_PATH), 0u);
  EXPECT_EQ(win32::ConsolePath(), std::wstring(folder) + L"\\cmd.exe");
}

constexpr wchar_t kProgram[] = L"quorvast-recorder64";  // only in the 64-bit System32

// Runs only where the test says that it runs under WOW64.
class InWow64 : public BoxTest {
 protected:
  void SetUp() override {
    if (GetEnvironmentVariableW(L"QUORVAST_EXPECT_WOW64", nullptr, 0) == 0) GTEST_SKIP() << "needs a 64-bit prefix";
    ASSERT_TRUE(win32::RunsUnderWow64());
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(folder, MAX_PATH), 0u);
    const std::wstring seen = std::wstring(folder) + L"\\" + kProgram + L".exe";
    ASSERT_EQ(GetFileAttributesW(seen.c_str()), INVALID_FILE_ATTRIBUTES) << "not in the 32-bit system folder";
  }
};

class InWow64Run : public InWow64, public ::testing::WithParamInterface<std::wstring> {};

TEST_P(InWow64Run, StartsTheProgramOfThe64BitSystemFolder) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  Run(GetParam() + L" one two");
  const auto arguments = RecordedArguments();
  ASSERT_TRUE(arguments.has_value()) << "the 64-bit program never ran; messages: " << dialogs.messages.size();
  EXPECT_EQ(*arguments, L"one two");
  EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, InWow64Run,
                         ::testing::Values(std::wstring(L"C:\\windows\\system32\\") + kProgram + L".exe",
                                           std::wstring(L"%SystemRoot%\\SYSTEM32\\") + kProgram + L".exe",
                                           std::wstring(L"%windir%/System32/") + kProgram + L".EXE",
                                           std::wstring(kProgram), std::wstring(kProgram) + L".exe"));

// The 64-bit console, which alone finds what lies only in the 64-bit System32: for a
// bare "cmd" on Enter, and for Ctrl+Enter (asked to end with the line: /c for /k).
TEST_F(InWow64, CmdAndTheConsoleOfCtrlEnterAreThe64BitOnes) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  Run(std::wstring(L"cmd /c ") + kProgram + L" one two");
  EXPECT_EQ(RecordedArguments(), L"one two") << "the 64-bit cmd ran; messages: " << dialogs.messages.size();
  std::filesystem::remove(record_file());
  std::wstring started;
  win32::WindowsShell shell([&](SHELLEXECUTEINFOW& info) {
    started = info.lpFile;
    std::wstring parameters = info.lpParameters;
    if (parameters.rfind(L"/s /k ", 0) == 0) parameters.replace(3, 2, L"/c");
    info.lpParameters = parameters.c_str();
    return ShellExecuteExW(&info);
  });
  EXPECT_EQ(shell.OpenInTerminal(win32::Narrow(kProgram) + " three"), OpenOutcome{});
  EXPECT_EQ(RecordedArguments(), L"three");
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
  EXPECT_EQ(started, std::wstring(windows) + L"\\Sysnative\\cmd.exe");
}

// An elevated start is resolved where Sysnative does not exist: it names System32.
TEST_F(InWow64, AnElevatedStartNamesTheSystemFolderSystem32) {
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
  const std::wstring system32 = std::wstring(windows) + L"\\System32\\";
  std::vector<std::wstring> files;
  win32::WindowsShell shell([&](SHELLEXECUTEINFOW& info) {
    files.emplace_back(info.lpFile);
    SetLastError(ERROR_CANCELLED);
    return FALSE;
  });
  const std::string program = win32::Narrow(kProgram);
  for (const std::string& typed : {program, program + ".exe", "%windir%\\System32\\" + program + ".exe",
                                   win32::Narrow(windows) + "\\Sysnative\\" + program + ".exe"}) {
    EXPECT_EQ(shell.OpenElevated(typed, std::nullopt).result, OpenResult::Declined);
  }
  const std::wstring expected = system32 + kProgram + L".exe";
  EXPECT_EQ(files, (std::vector<std::wstring>{expected, expected, expected, expected}));
  EXPECT_EQ(shell.OpenElevated("C:\\Tools\\tool.exe", std::nullopt).result, OpenResult::Declined);
  EXPECT_EQ(files.back(), L"C:\\Tools\\tool.exe") << "any other path as typed";
}

TEST_F(InWow64, ANameFoundNowhereIsStillNotFound) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  Run(L"quorvast-no-such-program-q7");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string(toolkit_.real().edition_texts().not_found_message)});
}

TEST_F(InWow64, TheSystemFolderListsThe64BitPrograms) {
  for (const char* folder : {"C:\\Windows\\System32\\", "c:\\windows\\system32"}) {
    const FolderListing listing = win32::ListFolder({folder, "quorvast-rec", 100});
    ASSERT_EQ(listing.entries.size(), 1u) << folder;
    EXPECT_EQ(listing.entries[0].name, win32::Narrow(kProgram) + ".exe");
  }
}

}  // namespace
}  // namespace quorvast::testing_support
