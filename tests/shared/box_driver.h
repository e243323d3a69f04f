// What the behaviour tests that both editions share need of a platform: a box on the
// real toolkit for a temporary program folder, driven through the platform's own
// input path. Each edition implements it once, in its tests' support folder, over
// the fixture it has there.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "settings/settings.h"
#include "values/completion_rules.h"
#include "windows/cmdline.h"

namespace quorvast::testing_support {

// A point on the screen in pixels.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// A message box the scripted dialogs were asked for.
struct ShownMessage {
  std::string text;
  std::string box_text;  // what the box held while the message was open
};

// The ways the box can be asked to close: the system's close request, the end of the
// session, the EXIT line, and the menu's Exit picked in the real menu.
enum class WayOfClosing { CloseRequest, SessionEnd, ExitWord, ExitCommand };

inline const char* NameOf(WayOfClosing way) {
  switch (way) {
    case WayOfClosing::CloseRequest: return "CloseRequest";
    case WayOfClosing::SessionEnd: return "SessionEnd";
    case WayOfClosing::ExitWord: return "ExitWord";
    case WayOfClosing::ExitCommand: return "ExitCommand";
  }
  return "";
}
inline void PrintTo(WayOfClosing way, std::ostream* os) { *os << NameOf(way); }

class BoxDriver {
 public:
  virtual ~BoxDriver() = default;

  // The box, shown with the focus in it; the settings file is cmdline.ini in the
  // program folder, which starts empty.
  virtual CmdLine& cmdline() = 0;
  virtual Settings& settings() = 0;
  // This edition's words, its screen, and how its completion reads a line.
  virtual const EditionTexts& edition_texts() = 0;
  virtual const Screen& screen() = 0;
  virtual const CompletionRules& completion_rules() = 0;
  virtual std::filesystem::path settings_file() const = 0;
  // The screen's DPI, to turn twips into the pixels that the screen shows.
  virtual int dpi() = 0;

  // From now on message boxes are noted instead of shown, and colour choosers cancel.
  virtual void ScriptDialogs() = 0;
  // The message boxes noted since ScriptDialogs, oldest first.
  virtual std::vector<ShownMessage> Messages() const = 0;
  // The scripted colour choosers answer these, in order, and cancel once they run
  // out; nothing is a cancel. Only after ScriptDialogs.
  virtual void AnswerColours(std::vector<std::optional<Colour>> answers) = 0;
  // The colour each scripted chooser opened with since ScriptDialogs, oldest first.
  virtual std::vector<Colour> ChooserInitialColours() const = 0;
  // How often the box asked to end the process (the test's process lives on).
  virtual int EndRequests() const = 0;
  // From now on `note` runs each time the box asks to end the process, as it asks.
  virtual void WhenEnding(std::function<void()> note) = 0;

  // Types `text` into the box (UTF-8) and presses Enter, through the platform's
  // real input; returns once the box has dealt with Enter.
  virtual void RunLine(std::string_view text) = 0;
  // Types `text` into the box after what it holds, without pressing Enter.
  virtual void Type(std::string_view text) = 0;
  // Presses keys in the box through the platform's real input, and returns once the
  // box has dealt with them: "Up", "Down", "Right", "Tab", "Escape", "Return"; and
  // "shift+Delete", after which the test waits for what it does.
  virtual void PressKeys(const std::vector<std::string>& keys) = 0;
  // The completion list's entries, read from its window, and the one marked (-1 for
  // none); no entries while it is hidden.
  virtual std::vector<std::string> ListEntries() = 0;
  virtual int ListSelection() = 0;
  // A folder for the test's files, and how a path into it is typed: the folder's
  // path with the system's separator after it.
  virtual std::filesystem::path ScratchFolder() const = 0;
  virtual std::string TypedFolder(const std::filesystem::path& folder) const = 0;
  // Moves the box and waits until the windowing system has it there.
  virtual void MoveBoxTo(TwipPoint top_left) = 0;
  // Asks the box to close the way the system or the user would, and returns once the
  // box has asked to end the process.
  virtual void Close(WayOfClosing way) = 0;
  // Runs the platform's event loop until `condition` holds or about a minute has
  // passed; true when it held.
  virtual bool PumpUntil(const std::function<bool()>& condition) = 0;

  // The top-left corner of the box's window on the screen.
  virtual ScreenPoint BoxCorner() = 0;
  // True while the box's window is the active one.
  virtual bool BoxIsActive() = 0;
  // True while the box takes input: not disabled, as it is under a menu or a dialog.
  virtual bool BoxIsEnabled() = 0;

  // The history window: whether it is on the screen, the top-left corner of its
  // frame, and whether it is active. Only while it exists.
  virtual bool HistoryIsShown() = 0;
  virtual ScreenPoint HistoryCorner() = 0;
  virtual bool HistoryIsActive() = 0;
  // A real click, and a real double-click, on the history's entry `index`.
  virtual void ClickEntry(int index) = 0;
  virtual void DoubleClickEntry(int index) = 0;
  // Presses keys in the history window (which has the focus) through the platform's
  // real input, as PressKeys names them, and returns once it has dealt with them.
  virtual void PressHistoryKeys(const std::vector<std::string>& keys) = 0;
  // Closes the history window as its close box does, and waits until it is gone.
  virtual void CloseHistoryWindow() = 0;

  // The line that starts the recorder program, which writes down how it was started.
  virtual std::string RecorderCommand() const = 0;
  // Waits until the recorder has run and returns the parameters it received, as
  // one text: what followed the program's name on its command line (Windows), or
  // its arguments joined with single spaces (Linux). Nothing when it never ran.
  virtual std::optional<std::string> RecordedParameters() = 0;
};

// The box of this platform, as above. Fails the running test (fatally) when the box
// does not come up.
std::unique_ptr<BoxDriver> StartBox();

}  // namespace quorvast::testing_support
