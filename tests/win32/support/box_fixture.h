// A box on the real Win32 windows inside the test process: the toolkit as the
// program has it, but with the process kept alive where the program would end, the
// settings beside a temporary folder, and the modal dialogs scriptable.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "settings/settings.h"
#include "shared/switched_dialogs.h"
#include "win32/cmdline_window.h"
#include "win32/history_window.h"
#include "win32/text.h"
#include "win32/toolkit.h"
#include "windows/cmdline.h"

namespace quorvast::testing_support {

// The dialogs a test scripts: messages are recorded, colours answered from a queue
// (an empty optional is a cancel), and each chooser's initial colour is recorded.
class ScriptedDialogs final : public Dialogs {
 public:
  void ShowMessage(std::string_view text) override;
  std::optional<Colour> ChooseColour(Colour initial) override;

  std::vector<std::string> messages;
  std::deque<std::optional<Colour>> answers;
  std::vector<Colour> initial_colours;
  std::function<void()> while_open;  // runs inside each dialog, as a modal loop would
};

// The shell that a box takes when it is made: the system's until the test scripts
// the elevation, the scripted one from then on.
class SwitchedShell final : public Shell {
 public:
  explicit SwitchedShell(Shell& real) : real_(real) {}
  void SwitchTo(Shell& scripted) { scripted_ = &scripted; }

  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override {
    return current().Open(file, parameters);
  }
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override {
    return current().OpenElevated(file, parameters);
  }
  OpenOutcome OpenInTerminal(const std::string& line) override { return current().OpenInTerminal(line); }

 private:
  Shell& current() { return scripted_ != nullptr ? *scripted_ : real_; }

  Shell& real_;
  Shell* scripted_ = nullptr;
};

// The real Win32 toolkit as the tests use it: the box takes its services, except that
// ending the process is only noted (the test goes on), and the dialogs and the
// elevation can be scripted.
class TestToolkit final : private ProcessEnd {
 public:
  // With `dpi_lookup`, the real toolkit uses only the DPI functions of an older Windows.
  explicit TestToolkit(win32::DpiLookup dpi_lookup);

  win32::Win32Toolkit& real() { return real_; }
  const win32::Win32Toolkit& real() const { return real_; }
  // What the box takes: the real toolkit's services but for those above.
  BoxServices services();

  // From now on the dialogs are scripted; without this they are the system's own.
  ScriptedDialogs& ScriptDialogs();
  // From now on the shell hands every start (plain, elevated, in a console) to
  // `execute` in place of ShellExecuteExW, on behalf of `owner`.
  void ScriptElevation(HWND owner, win32::WindowsShell::Execute execute);

  int end_requests = 0;
  std::function<void()> while_ending;  // runs inside each request to end the process

 private:
  void EndProcess() override;

  win32::Win32Toolkit real_;
  std::unique_ptr<ScriptedDialogs> scripted_;
  std::unique_ptr<win32::WindowsShell> elevation_shell_;
  SwitchedDialogs dialogs_{real_.dialogs()};
  SwitchedShell shell_{real_.shell()};
};

// A fresh folder for each test, removed afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folder of the built programs (quorvast.exe, recorder.exe), as Windows sees it.
std::filesystem::path BuiltProgram(const wchar_t* name);

// Dispatches messages the way the program's loop does until `done` holds or about
// a minute has passed; true when it held.
bool PumpUntil(HWND dialog, const std::function<bool()>& done);
// Dispatches what is waiting now, and what that causes.
void PumpWaiting(HWND dialog);

std::string ReadFile(const std::filesystem::path& path);

// The completion list's entries, in order; none while it is hidden or not made.
std::vector<std::string> MatchListEntries(HWND list);

class BoxTest : public ::testing::Test {
 protected:
  // With `dpi_lookup`, the toolkit uses only the DPI functions of an older Windows.
  explicit BoxTest(win32::DpiLookup dpi_lookup = win32::DpiLookup::All);
  ~BoxTest() override;

  win32::CmdLineWindow& box();
  // The history window, or null while it does not exist.
  win32::HistoryWindow* history();

  // Puts `text` into the box with key messages, as typing does.
  void Type(std::wstring_view text);
  // Puts `text` into the box as pasting does (a tab, which typing cannot enter).
  void Paste(std::wstring_view text);
  // Presses a key in the box through the program's message loop.
  void PressKey(WPARAM key);
  void PressEnter() { PressKey(VK_RETURN); }
  std::wstring BoxText();
  void Pump() { PumpWaiting(box().hwnd()); }
  bool PumpUntil(const std::function<bool()>& done) { return testing_support::PumpUntil(box().hwnd(), done); }

  // Runs a line through the box: types it and presses Enter.
  void Run(std::wstring_view line);
  // Ends the box (without its close step) and starts a new one as the program does:
  // placed and coloured from the settings file, then shown.
  void StartAgain();

  // The recorder's command line after its own name, once it has run.
  std::optional<std::wstring> RecordedArguments();
  std::filesystem::path record_file() const { return folder_.path() / L"record.txt"; }
  std::wstring RecorderPath() const;

  TempFolder folder_;
  TestToolkit toolkit_;
  Settings settings_;
  std::unique_ptr<CmdLine> cmdline_;

 private:
  std::unique_ptr<CmdLine> NewBox();
};

}  // namespace quorvast::testing_support
