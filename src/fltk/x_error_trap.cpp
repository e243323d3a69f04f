#include "fltk/x_error_trap.h"

#include <algorithm>

namespace quorvast::fltk {
namespace {

// Xlib's handler takes no data of its own: the innermost trap, while one lives.
XErrorTrap* innermost = nullptr;

// Whether the serial `request` is that of `first` or a later one, with the
// serials' wrap-around.
bool AtOrAfter(unsigned long request, unsigned long first) { return static_cast<long>(request - first) >= 0; }

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), outer_(innermost) {
  // The errors of what was asked before belong to the handler set before.
  XSync(display_, False);
  first_request_ = NextRequest(display_);
  previous_ = XSetErrorHandler(Note);
  innermost = this;
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  innermost = outer_;
  XSetErrorHandler(previous_);
}

bool XErrorTrap::Caught(unsigned char error_code) {
  XSync(display_, False);
  return std::find(caught_.begin(), caught_.end(), error_code) != caught_.end();
}

int XErrorTrap::Note(Display* display, XErrorEvent* error) {
  XErrorTrap* outermost = innermost;
  for (XErrorTrap* trap = innermost; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display && AtOrAfter(error->serial, trap->first_request_)) {
      trap->caught_.push_back(error->error_code);
      return 0;
    }
    outermost = trap;
  }
  return outermost != nullptr && outermost->previous_ != nullptr ? outermost->previous_(display, error) : 0;
}

}  // namespace quorvast::fltk
