// Running FLTK's event loop from a test, also inside the nested loops that menus and
// modal dialogs run, where the test's own code does not get to run.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace quorvast::testing_support {

// Runs the event loop until `condition` holds or kPatience has passed.
bool PumpUntil(const std::function<bool()>& condition);

// Steps run from a timer in whatever FLTK loop is running: each waits for its
// condition, then acts once. A script that is not done within kPatience fails the
// test and ends the process, since a nested loop might otherwise never return.
class LoopScript {
 public:
  LoopScript();
  LoopScript(const LoopScript&) = delete;
  LoopScript& operator=(const LoopScript&) = delete;
  ~LoopScript();

  // `what` names the step in a failure.
  void Then(std::string what, std::function<bool()> ready, std::function<void()> action);
  bool Done() const { return steps_.empty(); }

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> action;
  };
  static void Tick(void* data);

  std::deque<Step> steps_;
  std::optional<std::chrono::steady_clock::time_point> front_since_;
};

}  // namespace quorvast::testing_support
