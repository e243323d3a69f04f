// The loss of the connection to the X display, as the box sees it: the server ended
// with the session, or crashed.
#pragma once

#include <functional>

struct _XDisplay;

namespace quorvast::fltk {

// While it lives, the loss of FLTK's display calls `on_lost` instead of ending the
// process with FLTK's "X I/O error". `on_lost` may ask nothing of the display and
// must end the process itself: Xlib ends it with status 1 when it returns.
class DisplayLoss {
 public:
  explicit DisplayLoss(std::function<void()> on_lost);
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;
  ~DisplayLoss();

 private:
  using IoErrorHandler = int (*)(_XDisplay*);
  static void OnLost(_XDisplay* display, void* data);

  std::function<void()> on_lost_;
  IoErrorHandler previous_;
};

}  // namespace quorvast::fltk
