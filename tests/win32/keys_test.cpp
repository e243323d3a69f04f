// The box's keys on the real Win32 windows, pressed through the system's input: the
// system-wide key as cmdline.ini names it (under Wine it arrives while a window of
// the prefix has the focus, here the test's own), and Ctrl+Shift+Enter at the one
// seam of the shell, where the test answers for the consent prompt. The same keys
// pressed on the X display, and the real ShellExecuteExW, are in tests/e2e/keys.sh.
#include "support/box_fixture.h"
#include "support/system_input.h"
#include "win32/shell.h"
#include "win32/system_folders.h"

namespace quorvast::testing_support {
namespace {

constexpr wchar_t kCoverClass[] = L"QuorvastTestCover";

// A window of the test's own, over the box with the focus, that notes the keys it gets.
class Cover {
 public:
  Cover() {
    WNDCLASSW description{};
    description.lpfnWndProc = Proc;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = kCoverClass;
    RegisterClassW(&description);
    hwnd_ = CreateWindowExW(0, kCoverClass, L"cover", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                            description.hInstance, nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  Cover(const Cover&) = delete;
  Cover& operator=(const Cover&) = delete;
  ~Cover() {
    DestroyWindow(hwnd_);
    UnregisterClassW(kCoverClass, GetModuleHandleW(nullptr));
  }

  HWND hwnd() const { return hwnd_; }
  // Takes the foreground and the focus, and forgets the keys it got.
  void TakeFocus() {
    SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
    got_f2_ = false;
  }
  bool got_f2() const { return got_f2_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<Cover*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && (message == WM_SYSKEYDOWN || message == WM_KEYDOWN) && wparam == VK_F2) self->got_f2_ = true;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  HWND hwnd_ = nullptr;
  bool got_f2_ = false;
};

// True while another thread or program holds Alt+F2.
bool AltF2IsHeld() {
  if (RegisterHotKey(nullptr, 0x7001, MOD_ALT | MOD_NOREPEAT, VK_F2)) {
    UnregisterHotKey(nullptr, 0x7001);
    return false;
  }
  return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
}

class HotkeyOnWindows : public BoxTest {
 protected:
  // Starts the box again on a settings file of `file`, with a text in it, and puts the
  // test's window in front.
  void StartOn(const std::string& file) {
    std::ofstream(folder_.path() / L"cmdline.ini", std::ios::binary) << file;
    StartAgain();
    SetWindowTextW(box().text1(), L"abc def");
    SendMessageW(box().text1(), EM_SETSEL, 7, 7);
    cover_.TakeFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == cover_.hwnd(); }));
  }
  bool AllSelected() {
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(box().text1(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == 7;
  }
  bool BoxInFrontWithAllSelected() {
    return GetForegroundWindow() == box().hwnd() && GetFocus() == box().text1() && AllSelected();
  }
  // Presses Alt+F2 and waits until it reaches the test's window, not the box.
  void ExpectAltF2ForTheWindowInFront(const std::string& file) {
    PressTogether({VK_MENU, VK_F2});
    EXPECT_TRUE(PumpUntil([&] { return cover_.got_f2(); })) << file;
    EXPECT_NE(GetForegroundWindow(), box().hwnd()) << file;
  }

  Cover cover_;
};

TEST_F(HotkeyOnWindows, TheSettingNamesTheKeyAndAKeyHeldElsewhereIsDoneWithout) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  StartOn("");
  PressTogether({VK_MENU, VK_F2});
  EXPECT_TRUE(PumpUntil([&] { return BoxInFrontWithAllSelected(); })) << "Alt+F2 when the file names none";

  const std::string another = "[Cmdline]\r\nhotkey=Ctrl+Alt+Space\r\n";
  StartOn(another);
  ExpectAltF2ForTheWindowInFront(another);
  PressTogether({VK_CONTROL, VK_MENU, VK_SPACE});
  EXPECT_TRUE(PumpUntil([&] { return BoxInFrontWithAllSelected(); })) << another;

  for (const std::string none : {"[Cmdline]\r\nhotkey=\r\n", "[Cmdline]\r\nhotkey=Ctrl+Alt+\r\n"}) {
    StartOn(none);
    ExpectAltF2ForTheWindowInFront(none);
    EXPECT_EQ(ReadFile(folder_.path() / L"cmdline.ini"), none) << "never written";
  }

  // Another program holds Alt+F2 when the box starts: the box goes without, unsaid,
  // and the key stays the other program's, which ends when it gets it.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION holder{};
  std::wstring command = L"\"" + BuiltProgram(L"probe.exe").wstring() + L"\" hold-key";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &holder));
  const win32::UniqueHandle process(holder.hProcess);
  CloseHandle(holder.hThread);
  ASSERT_TRUE(PumpUntil([] { return AltF2IsHeld(); }));
  StartOn("");
  PressTogether({VK_MENU, VK_F2});
  EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0; }));
  // Where the foreground goes when the other program ends is the system's to say; the
  // box, which had no key, did nothing with it.
  Pump();
  EXPECT_FALSE(AllSelected());
  EXPECT_TRUE(dialogs.messages.empty());
}

// What the box asked of ShellExecuteExW.
struct ElevationRequest {
  std::wstring verb;
  std::wstring file;
  std::optional<std::wstring> parameters;
  HWND owner = nullptr;
  ULONG mask = 0;
};

using RunElevatedOnWindows = BoxTest;

TEST_F(RunElevatedOnWindows, CtrlShiftEnterAsksForAdministratorsRightsAndADeclineIsNoError) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  std::vector<ElevationRequest> requests;
  std::deque<DWORD> answers{ERROR_CANCELLED, ERROR_FILE_NOT_FOUND};  // the user declines; then nothing is found
  bool forward_plain = false;
  toolkit_.ScriptElevation(box().hwnd(), [&](SHELLEXECUTEINFOW& info) {
    requests.push_back({info.lpVerb ? info.lpVerb : L"<none>", info.lpFile,
                        info.lpParameters ? std::optional<std::wstring>(info.lpParameters) : std::nullopt, info.hwnd,
                        info.fMask});
    if (forward_plain) return ShellExecuteExW(&info);
    SetLastError(answers.front());
    answers.pop_front();
    return FALSE;
  });

  Type(L"tool  a b ");
  PressTogether({VK_CONTROL, VK_SHIFT, VK_RETURN});
  ASSERT_TRUE(PumpUntil([&] { return BoxText().empty(); }));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].verb, L"runas");
  EXPECT_EQ(requests[0].file, L"tool");
  EXPECT_EQ(requests[0].parameters, L" a b");
  EXPECT_EQ(requests[0].owner, box().hwnd()) << "the consent prompt belongs to the box";
  EXPECT_EQ(requests[0].mask & SEE_MASK_FLAG_NO_UI, static_cast<ULONG>(SEE_MASK_FLAG_NO_UI))
      << "no error box of the shell's";
  EXPECT_TRUE(dialogs.messages.empty()) << "declining is no error";
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(history()->EntryAt(0), "tool  a b ") << "recorded as typed";

  Type(L"nothing-here");
  PressTogether({VK_CONTROL, VK_SHIFT, VK_RETURN});
  ASSERT_TRUE(PumpUntil([&] { return BoxText().empty(); }));
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string(toolkit_.real().edition_texts().not_found_message)});

  // Enter, with Shift as well, asks for the default verb (the real shell answers it here).
  forward_plain = true;
  const std::vector<std::vector<WORD>> enters{{VK_RETURN}, {VK_SHIFT, VK_RETURN}};
  for (const auto& enter : enters) {
    std::filesystem::remove(record_file());
    Type(RecorderPath() + L" plain");
    // The keys go to the window in front, which the program just started may have been.
    box().Activate();
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == box().hwnd(); }));
    PressTogether(enter);
    EXPECT_EQ(RecordedArguments(), L"plain");
  }
  ASSERT_EQ(requests.size(), 4u);
  for (std::size_t i = 2; i < 4; ++i) EXPECT_EQ(requests[i].verb, L"<none>");
  EXPECT_EQ(history()->Count(), 4);
}

TEST_F(RunElevatedOnWindows, CtrlEnterOpensAConsoleThatStaysOpenWithTheLineAsTypedForCmd) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  std::vector<ElevationRequest> requests;
  BOOL answer = TRUE;
  toolkit_.ScriptElevation(box().hwnd(), [&](SHELLEXECUTEINFOW& info) {
    requests.push_back({info.lpVerb ? info.lpVerb : L"<none>", info.lpFile,
                        info.lpParameters ? std::optional<std::wstring>(info.lpParameters) : std::nullopt, info.hwnd,
                        info.fMask});
    SetLastError(ERROR_FILE_NOT_FOUND);
    return answer;
  });
  const std::wstring line = L"  dir  %TEMP% \"a b\"  ";
  Type(line);
  PressTogether({VK_CONTROL, VK_RETURN});
  ASSERT_TRUE(PumpUntil([&] { return BoxText().empty(); }));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].verb, L"<none>");
  EXPECT_EQ(requests[0].file, win32::ConsolePath());
  EXPECT_EQ(std::filesystem::path(requests[0].file).filename(), L"cmd.exe");
  EXPECT_TRUE(std::filesystem::path(requests[0].file).is_absolute()) << "never a cmd.exe of the current folder";
  EXPECT_EQ(requests[0].parameters, L"/s /k \"dir  %TEMP% \"a b\"\"")
      << "the trimmed line in quotes of its own, its names for cmd to read";
  EXPECT_EQ(requests[0].owner, box().hwnd());
  ASSERT_NE(history(), nullptr);
  EXPECT_EQ(win32::Widen(history()->EntryAt(0)), line) << "recorded as typed";

  EXPECT_TRUE(dialogs.messages.empty());

  answer = FALSE;  // no console: a failure, not a missing name, with the system's words
  Type(L"dir");
  PressTogether({VK_CONTROL, VK_RETURN});
  ASSERT_TRUE(PumpUntil([&] { return BoxText().empty(); }));
  EXPECT_EQ(requests.size(), 2u);
  const std::string reason = win32::SystemMessage(ERROR_FILE_NOT_FOUND, L"cmd.exe");
  EXPECT_EQ(reason.find("Error "), std::string::npos) << "the system has words for it: " << reason;
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"This command could not be run: " + reason});
  EXPECT_EQ(history()->Count(), 2);
}

// The real cmd.exe, asked to end when the line ends (/c for /k, the quoting the same):
// a line of more than two quotes runs with all of them.
TEST_F(RunElevatedOnWindows, CtrlEnterKeepsEveryQuoteOfTheLine) {
  ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
  const auto folder = folder_.path() / L"my dir";
  std::filesystem::create_directory(folder);
  const auto program = folder / L"probe one.exe";
  std::filesystem::copy_file(BuiltProgram(L"recorder.exe"), program);
  toolkit_.ScriptElevation(box().hwnd(), [&](SHELLEXECUTEINFOW& info) {
    std::wstring parameters = info.lpParameters;
    if (parameters.rfind(L"/s /k ", 0) == 0) parameters.replace(3, 2, L"/c");
    info.lpParameters = parameters.c_str();
    return ShellExecuteExW(&info);
  });
  Type(L"\"" + program.wstring() + L"\" \"a b\" c");
  PressTogether({VK_CONTROL, VK_RETURN});
  ASSERT_TRUE(PumpUntil([&] { return BoxText().empty(); }));
  EXPECT_EQ(RecordedArguments(), L"\"a b\" c") << "the program ran, its arguments as typed";
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace quorvast::testing_support
