/*
 * Keeps FLTK's events flowing while a test waits. PumpUntil runs the loop itself until its
 * condition holds or kPatience is over. LoopScript hangs its steps on a repeating timeout, so they
 * also run inside a nested loop, in order and at most one a tick.
 */
#include "support/event_loop.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "support/child_process.h"

namespace quorvast::testing_support {
namespace {

constexpr double kTick = 0.01;

}  // namespace

bool PumpUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Fl::wait(kTick);
  }
  return true;
}

LoopScript::LoopScript() { Fl::add_timeout(kTick, Tick, this); }

LoopScript::~LoopScript() { Fl::remove_timeout(Tick, this); }

void LoopScript::Then(std::string what, std::function<bool()> ready, std::function<void()> action) {
  steps_.push_back({std::move(what), std::move(ready), std::move(action)});
}

void LoopScript::Tick(void* data) {
  auto& self = *static_cast<LoopScript*>(data);
  // Renewed before the action runs, so the ticks go on if the action enters a nested loop.
  Fl::repeat_timeout(kTick, Tick, data);
  if (self.steps_.empty()) return;
  Step& step = self.steps_.front();
  const auto now = std::chrono::steady_clock::now();
  if (!self.front_since_) self.front_since_ = now;
  if (step.ready()) {
    // Taken off the queue first, or ticks in such a loop would run the same step again.
    Step done = std::move(step);
    self.steps_.pop_front();
    self.front_since_.reset();
    done.action();
    return;
  }
  if (now - *self.front_since_ > kPatience) {
    ADD_FAILURE() << "the step \"" << step.what << "\" never became ready";
    std::cerr << "ending the test: its script is stuck" << std::endl;
    std::_Exit(1);
  }
}

}  // namespace quorvast::testing_support
