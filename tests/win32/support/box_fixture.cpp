/*
 * Builds the command box inside the test process, drives it with window messages and reads back
 * what it shows and starts. Typed text and keys are posted to Text1 and take effect when the
 * test's own thread dispatches them, while pasting and reading act at once. The box takes its
 * services from TestToolkit, which can swap in scripted dialogs and a scripted shell and counts
 * requests to end the process. Toolkit and settings must outlive the box, so the box is made last
 * and goes first.
 */
#include "support/box_fixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/startup.h"
#include "platform/files.h"
#include "win32/message_loop.h"
#include "win32/text.h"

namespace quorvast::testing_support {

void ScriptedDialogs::ShowMessage(std::string_view text) {
  // Recorded before while_open runs, so the callback can already read the message it is open for.
  messages.emplace_back(text);
  if (while_open) while_open();
}

std::optional<Colour> ScriptedDialogs::ChooseColour(Colour initial) {
  initial_colours.push_back(initial);
  if (while_open) while_open();
  // Looked at after while_open, which may therefore still queue the answer; an empty queue cancels
  // the chooser.
  if (answers.empty()) return std::nullopt;
  const auto answer = answers.front();
  answers.pop_front();
  return answer;
}

TestToolkit::TestToolkit(win32::DpiLookup dpi_lookup) : real_(dpi_lookup) {}

BoxServices TestToolkit::services() {
  return {.boxes = real_,
          .histories = real_,
          .menus = real_,
          .dialogs = dialogs_,
          .shell = shell_,
          .completion_sources = real_.completion_sources(),
          .texts = real_.edition_texts(),
          .folders = real_,
          .process_end = *this};
}

void TestToolkit::EndProcess() {
  // The callback runs before the count goes up, so a test that waits for the count finds the
  // callback's work done.
  if (while_ending) while_ending();
  ++end_requests;
}

ScriptedDialogs& TestToolkit::ScriptDialogs() {
  // A second call destroys the earlier script along with its records, and a reference returned
  // before is then no longer valid.
  scripted_ = std::make_unique<ScriptedDialogs>();
  dialogs_.SwitchTo(*scripted_);
  return *scripted_;
}

void TestToolkit::ScriptElevation(HWND owner, win32::WindowsShell::Execute execute) {
  elevation_shell_ = std::make_unique<win32::WindowsShell>(std::move(execute));
  elevation_shell_->set_owner(owner);
  shell_.SwitchTo(*elevation_shell_);
}

TempFolder::TempFolder() {
  static int counter = 0;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / (L"quorvast-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    // False when the folder exists already, perhaps left by a process that had the same id; the
    // next number is then tried, such as quorvast-test-4120-2 after quorvast-test-4120-1.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path BuiltProgram(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = L"";
  GetEnvironmentVariableW(L"QUORVAST_BIN", folder, MAX_PATH);
  std::wstring path = folder;
  // A Unix path from the build: Wine shows the root of the Unix tree as Z:.
  if (!path.empty() && path.front() == L'/') path = L"Z:" + path;
  // With the variable at /build/bin, the path is Z:/build/bin by now and Z:\build\bin after the
  // loop.
  for (auto& c : path) {
    if (c == L'/') c = L'\\';
  }
  return std::filesystem::path(path) / name;
}

void PumpWaiting(HWND dialog) {
  while (win32::DispatchWaitingMessage(dialog)) {
  }
}

bool PumpUntil(HWND dialog, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // With no message waiting, this sleeps until one arrives or 20 ms pass, so a condition that no
    // message announces, such as a file being written, is still checked again.
    if (!win32::DispatchWaitingMessage(dialog)) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened reads as empty, which RecordedArguments takes as not there yet.
  return text.str();
}

BoxTest::BoxTest(win32::DpiLookup dpi_lookup)
    : toolkit_(dpi_lookup),
      settings_(SystemFiles(), [this] { return win32::Narrow(folder_.path().wstring()); }),
      cmdline_(NewBox()) {
  SetEnvironmentVariableW(L"RECORDER_OUT", record_file().c_str());
  cmdline_->view().Show();
  Pump();
}

std::unique_ptr<CmdLine> BoxTest::NewBox() {
  return std::make_unique<CmdLine>(toolkit_.services(), settings_,
                                   [this](const CmdLine& window) { SaveWindowPosition(settings_, window); });
}

void BoxTest::StartAgain() {
  // Destroyed first, because the assignment alone would make the new box while the old one still
  // exists.
  cmdline_.reset();
  cmdline_ = NewBox();
  RestoreWindow(toolkit_.real(), settings_, *cmdline_);
  cmdline_->view().Show();
  Pump();
}

BoxTest::~BoxTest() { cmdline_.reset(); }

win32::CmdLineWindow& BoxTest::box() { return static_cast<win32::CmdLineWindow&>(cmdline_->view()); }

win32::HistoryWindow* BoxTest::history() { return static_cast<win32::HistoryWindow*>(cmdline_->history().view()); }

void BoxTest::Type(std::wstring_view text) {
  for (const wchar_t c : text) PostMessageW(box().text1(), WM_CHAR, c, 1);
  Pump();
}

void BoxTest::Paste(std::wstring_view text) {
  // EM_REPLACESEL needs a terminating null, which a string_view does not promise.
  const std::wstring copy(text);
  SendMessageW(box().text1(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(copy.c_str()));
}

void BoxTest::PressKey(WPARAM key) {
  PostMessageW(box().text1(), WM_KEYDOWN, key, 1);
  PostMessageW(box().text1(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  Pump();
}

std::wstring BoxTest::BoxText() {
  // One more than the length, for the null that GetWindowTextW writes; the resize to its result
  // cuts that off again, so "dir" takes 4 characters and ends as 3.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box().text1())) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(box().text1(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void BoxTest::Run(std::wstring_view line) {
  Type(line);
  PressEnter();
}

std::vector<std::string> MatchListEntries(HWND list) {
  std::vector<std::string> entries;
  if (list == nullptr || !IsWindowVisible(list)) return entries;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring entry(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)), L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
    entries.push_back(win32::Narrow(entry));
  }
  return entries;
}

std::wstring BoxTest::RecorderPath() const { return BuiltProgram(L"recorder.exe").wstring(); }

std::optional<std::wstring> BoxTest::RecordedArguments() {
  // Waits for the whole line: a file that has just been renamed into place may not open
  // at once under Wine.
  std::wstring record;
  const bool recorded = PumpUntil([&] {
    record = win32::Widen(ReadFile(record_file()));
    const auto line = record.find(L"cmdline: ");
    return line != std::wstring::npos && record.find(L'\n', line) != std::wstring::npos;
  });
  if (!recorded) return std::nullopt;
  const auto start = record.find(L"cmdline: ");
  const auto end = record.find(L'\n', start);
  // The 9 is the length of "cmdline: ". From the line cmdline: "C:\t\recorder.exe" a b this keeps
  // "C:\t\recorder.exe" a b, and the steps below leave a b.
  std::wstring command_line = record.substr(start + 9, end - start - 9);
  // Drop the program's own name, quoted or not, and the one space after it.
  std::size_t after = 0;
  if (!command_line.empty() && command_line.front() == L'"') {
    after = command_line.find(L'"', 1) + 1;
  } else {
    after = command_line.find(L' ');
    // A name alone has no arguments, and the result is then an empty string, not nullopt.
    if (after == std::wstring::npos) after = command_line.size();
  }
  // Further spaces stay, so a test sees the arguments with the spacing they were recorded with.
  if (after < command_line.size() && command_line[after] == L' ') ++after;
  return command_line.substr(after);
}

}  // namespace quorvast::testing_support
