// The box of the core on the real FLTK toolkit, shown on this test process's own X
// server (FLTK opens one display for the life of a process; see in_process_main.cpp).
#pragma once

#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fltk/cmdline_window.h"
#include "settings/settings.h"
#include "support/event_loop.h"
#include "support/input.h"
#include "support/records.h"
#include "support/test_toolkit.h"
#include "support/x_client.h"
#include "windows/cmdline.h"

namespace quorvast::testing_support {

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Counts the key releases that reach this process's windows. When a key's release
// has arrived, FLTK has dealt with its press.
class KeyReleases {
 public:
  KeyReleases();
  KeyReleases(const KeyReleases&) = delete;
  KeyReleases& operator=(const KeyReleases&) = delete;
  ~KeyReleases();
  int count() const { return count_; }

 private:
  static int Note(void* event, void* data);
  int count_ = 0;
};

class BoxTest : public testing::Test {
 protected:
  BoxTest();
  void SetUp() override;

  CmdLine& cmdline() { return *cmdline_; }
  fltk::FltkCmdLine& box() { return dynamic_cast<fltk::FltkCmdLine&>(cmdline_->view()); }
  TestToolkit& toolkit() { return toolkit_; }
  Settings& settings() { return settings_; }
  XClient& x() { return x_; }
  const Input& input() const { return input_; }
  const Records& records() const { return records_; }
  const ProgramFolder& programs() const { return programs_; }
  const std::filesystem::path& settings_file() const { return settings_file_; }

  static WindowId XidOf(const Fl_Window& window);
  // Draws what FLTK has left to draw and waits until the X server has it all.
  static void FinishDrawing();
  // The height of a line of text in that font and size.
  static int TextHeight(int font, int size);
  WindowId BoxXid() { return XidOf(box().window()); }
  // Where the box lies on the screen, as the X server has it.
  ScreenRect BoxOnScreen();
  int dpi() { return toolkit_.real().dpi(); }
  // What the middle of the box shows, as 0xRRGGBB.
  std::uint32_t BackgroundShown();

  // Moves the box and waits until FLTK has heard of the move from the window
  // manager: earlier news of its position, still on the way, would undo it.
  void MoveBoxTo(TwipPoint top_left);
  // Types `text` into the box and waits until the box holds it.
  void Type(const std::string& text);
  // Puts `text` into the box and presses Enter; returns once Enter reached the box
  // and its run action ended (with nothing left in a nested loop).
  void RunLine(const std::string& text);
  // The history window's entries; empty while there is none.
  std::vector<std::string> HistoryEntries();

 private:
  TempFolder program_folder_;
  std::filesystem::path settings_file_;
  Records records_;
  ProgramFolder programs_;
  ScopedVariable records_variable_;
  ScopedVariable path_variable_;
  // No desktop entries but a test's own.
  TempFolder no_applications_;
  ScopedVariable data_home_variable_;
  ScopedVariable data_dirs_variable_;
  TestToolkit toolkit_;
  Settings settings_;
  std::unique_ptr<CmdLine> cmdline_;
  XClient x_;
  Input input_;
};

}  // namespace quorvast::testing_support
