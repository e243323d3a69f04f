// The end of the user's session as the box sees it: SIGTERM or SIGHUP.
#pragma once

#include <functional>

#include "posix/unique_fd.h"

namespace quorvast::fltk {

// While it lives, SIGTERM and SIGHUP no longer end the process by themselves: they
// call `on_end` from FLTK's event loop instead. Programs the box starts get every
// signal unblocked again (see StartDetached).
class SessionEndSignals {
 public:
  explicit SessionEndSignals(std::function<void()> on_end);
  SessionEndSignals(const SessionEndSignals&) = delete;
  SessionEndSignals& operator=(const SessionEndSignals&) = delete;
  ~SessionEndSignals();

 private:
  static void OnSignal(int fd, void* data);

  std::function<void()> on_end_;
  posix::UniqueFd signals_;
};

}  // namespace quorvast::fltk
