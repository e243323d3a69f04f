// The box program itself, started as a user starts it, on an X server of the test's
// own, from a folder of the test's own (so that its cmdline.ini is the test's too).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/child_process.h"
#include "support/input.h"
#include "support/records.h"
#include "support/x_client.h"
#include "support/x_server.h"

namespace quorvast::testing_support {

class ProgramSession {
 public:
  explicit ProgramSession(const XServerOptions& options = {});

  // Starts one more copy of the box program, on the session's server or on `display`.
  ChildProcess Start();
  ChildProcess Start(const std::string& display);
  // With these variables added to the environment (an empty value removes one), and
  // its standard error appended to `errors` when that is not empty.
  ChildProcess Start(const std::map<std::string, std::string>& environment, const std::filesystem::path& errors = {});
  // The box of the copy `copy`, once it is viewable; 0 when it never is.
  WindowId WaitForBox(const ChildProcess& copy);
  // Every viewable box on the server.
  std::vector<WindowId> Boxes() { return x_.ViewableWindowsOfClass("quorvast"); }
  // The viewable completion lists: windows of the type of a combo box's list.
  std::vector<WindowId> Lists() { return x_.ViewableTopLevelsOfType("_NET_WM_WINDOW_TYPE_COMBO"); }
  // The viewable window of the box program titled `title`, other than `besides` (the
  // box, which carries the application's title); 0 while there is none.
  WindowId WindowTitled(const std::string& title, WindowId besides = 0);

  // Opens the box's menu with a right click in its middle, presses `keys` in it,
  // and returns once the menu has closed.
  void UseMenu(WindowId box, const std::vector<std::string>& keys);
  // Picks the item `downs` steps down from the top of the box's menu.
  void PickFromMenu(WindowId box, int downs);
  // Returns once the box has dealt with all that came before: it has opened its menu
  // at a right click, and Escape has closed it again.
  void Settle(WindowId box);
  // Picks Move from the box's menu and returns, with the pointer's place, once the box
  // follows the pointer: the move begins a moment after the menu has closed, and
  // takes the pointer's place of that moment as its start.
  std::pair<int, int> StartMove(WindowId box);
  // The middle of a window on the screen.
  std::pair<int, int> Middle(WindowId window);
  // A point in the box's text, also where a window manager has made the box taller.
  std::pair<int, int> InTheText(WindowId box);

  // True when the window shown in the middle of `area` is `window` and it has the
  // keyboard focus, and is the active window where a window manager runs.
  bool InFrontWithFocus(WindowId window, const ScreenRect& area);
  bool InFrontWithFocus(WindowId window) { return InFrontWithFocus(window, x_.Geometry(window)); }
  // What is in front where `expected` lies, and what has the focus: for a failure.
  std::string FrontReport(WindowId expected, const ScreenRect& area);
  std::string FrontReport(WindowId expected) { return FrontReport(expected, x_.Geometry(expected)); }
  // Covers `window` with a window of the test's, which takes the focus (through the
  // window manager where one runs) and notes the keys it gets; returns it once it
  // is in front with the focus.
  WindowId Cover(WindowId window);

  // Ends the X server as a crash would; the session's own connection closes first.
  void KillServer();

  const std::filesystem::path& settings_file() const { return settings_file_; }
  // Writes the settings file before a start.
  void WriteSettings(const std::string& content) const;
  std::string ReadSettings() const;

  XServer& server() { return server_; }
  XClient& x() { return x_; }
  const Input& input() const { return input_; }
  const Records& records() const { return records_; }
  const ProgramFolder& programs() const { return programs_; }

 private:
  XServer server_;
  TempFolder install_;
  TempFolder runtime_;
  std::filesystem::path program_;
  std::filesystem::path settings_file_;
  Records records_;
  ProgramFolder programs_;
  XClient x_;
  Input input_;
};

}  // namespace quorvast::testing_support
