// X errors of a few requests, kept from FLTK's handler (which prints them) and told
// apart from the errors of every other request.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace quorvast::fltk {

// Catches the errors of the requests made on `display` while it lives. The errors
// of requests made before it, and of other connections, still go to the handler
// that was set before: it waits for the server's answers to the earlier requests
// before it takes over. Traps may nest: an error goes to the innermost trap whose
// requests it answers.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  // Waits for the answers to the trap's requests, then gives the handling back.
  ~XErrorTrap();

  // Waits for the answers to the requests made so far, then tells whether any of
  // them failed with `error_code` (such as BadAccess).
  bool Caught(unsigned char error_code);

 private:
  static int Note(Display* display, XErrorEvent* error);

  Display* display_;
  unsigned long first_request_;  // the serial of the trap's first request
  std::vector<unsigned char> caught_;
  XErrorTrap* outer_;
  XErrorHandler previous_;
};

}  // namespace quorvast::fltk
