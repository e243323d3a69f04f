// An X server of a test's own: Xvfb, with openbox as its window manager unless
// asked otherwise (none, or another of the desktops' managers).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"
#include "support/records.h"

namespace quorvast::testing_support {

struct XServerOptions {
  bool window_manager = true;
  std::optional<int> dpi;  // the physical resolution Xvfb reports; its own default else
  std::string xft_dpi;     // the Xft.dpi resource, when not empty
  // Metacity in place of openbox: it keeps a program from taking the focus from the
  // window the user last worked in.
  bool guards_focus = false;
  // The window manager by its name in WindowManagerNames(), when not empty.
  std::string manager = {};
};

// The window managers that the tests run the box under: those of Debian's desktops,
// each alone on its server, as a desktop session starts it.
std::vector<std::string> WindowManagerNames();

class XServer {
 public:
  // Fails the test when the server or the window manager does not come up.
  explicit XServer(const XServerOptions& options = {});
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  // Such as ":3".
  const std::string& display() const { return display_; }
  // Ends the server at once, as a crash would, and waits until it has gone.
  void Kill();
  bool has_window_manager() const { return window_manager_.has_value(); }

 private:
  std::optional<ChildProcess> server_;
  std::string display_;
  TempFolder manager_home_;  // the manager's settings and runtime folders
  std::optional<ChildProcess> window_manager_;
};

}  // namespace quorvast::testing_support
