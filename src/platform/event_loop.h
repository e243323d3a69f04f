// The run of the process: its event loop, and its end.
#pragma once

namespace quorvast {

class EventLoop {
 public:
  // Runs the event loop until the process ends.
  virtual int RunEventLoop() = 0;

 protected:
  ~EventLoop() = default;
};

class ProcessEnd {
 public:
  // Ends the process at once, closing every window without its close step.
  virtual void EndProcess() = 0;

 protected:
  ~ProcessEnd() = default;
};

}  // namespace quorvast
