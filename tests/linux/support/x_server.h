// An X server of a test's own: Xvfb, with openbox as its window manager unless
// asked otherwise (none, or metacity, which guards the focus).
#pragma once

#include <optional>
#include <string>

#include "support/child_process.h"

namespace quorvast::testing_support {

struct XServerOptions {
  bool window_manager = true;
  std::optional<int> dpi;  // the physical resolution Xvfb reports; its own default else
  std::string xft_dpi;     // the Xft.dpi resource, when not empty
  // Metacity in place of openbox: it keeps a program from taking the focus from the
  // window the user last worked in.
  bool guards_focus = false;
};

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
  std::optional<ChildProcess> window_manager_;
};

}  // namespace quorvast::testing_support
