#include "fltk/event_wait.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <string>

namespace quorvast::fltk {
namespace {

// How often the wait looks at `done` while no event comes, and how often held keys
// look again whether the box is done with the line.
constexpr double kWaitStepSeconds = 0.02;

// The wait whose keys the dispatch holds, and the lines in progress: FLTK's dispatch
// hook takes no data of its own, and there is one event loop, on one thread.
EventWait* holding = nullptr;
int lines_in_progress = 0;

bool IsKeyEvent(int event) { return event == FL_KEYDOWN || event == FL_KEYUP; }

}  // namespace

// A key as FLTK saw it, for its window.
struct EventWait::HeldKey {
  HeldKey(int key_event, Fl_Window* key_window)
      : event(key_event),
        window(key_window),
        keysym(Fl::e_keysym),
        original_keysym(Fl::e_original_keysym),
        state(Fl::e_state),
        text(Fl::e_text != nullptr ? Fl::e_text : "", static_cast<std::size_t>(std::max(Fl::e_length, 0))) {}

  int event;
  Fl_Widget_Tracker window;  // cleared when the window goes
  int keysym;
  int original_keysym;
  int state;
  std::string text;
};

EventWait::LineInProgress::LineInProgress() { ++lines_in_progress; }

EventWait::LineInProgress::~LineInProgress() { --lines_in_progress; }

EventWait::EventWait() = default;

EventWait::~EventWait() {
  Fl::remove_timeout(Replay, this);
  StopHolding();
}

int EventWait::HoldInput(int event, Fl_Window* window) {
  EventWait* const wait = holding;
  if (wait == nullptr) return Fl::handle_(event, window);
  if (!wait->waiting_) {
    // Waiting for the replay: a modal dialog of the line takes its keys and clicks;
    // the box's keys queue behind the held ones.
    if (!IsKeyEvent(event) || Fl::modal() != nullptr) return Fl::handle_(event, window);
    if (window != nullptr) wait->held_.push_back(std::make_unique<HeldKey>(event, window));
    return 1;
  }
  switch (event) {
    case FL_KEYDOWN:
    case FL_KEYUP:
      if (window != nullptr) wait->held_.push_back(std::make_unique<HeldKey>(event, window));
      return 1;
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_SHORTCUT:
    case FL_PASTE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE: return 1;
    default: return Fl::handle_(event, window);
  }
}

void EventWait::Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  EventWait* const holding_before = holding;
  if (!holding_) {
    dispatch_before_ = Fl::event_dispatch();
    holding_ = true;
  }
  holding = this;
  Fl::event_dispatch(HoldInput);
  waiting_ = true;
  while (!done() && std::chrono::steady_clock::now() < deadline) Fl::wait(kWaitStepSeconds);
  waiting_ = false;
  if (held_.empty()) {
    StopHolding();
    holding = holding_before;
    return;
  }
  Fl::remove_timeout(Replay, this);
  Fl::add_timeout(0.0, Replay, this);
}

void EventWait::StopHolding() {
  if (!holding_) return;
  holding_ = false;
  Fl::event_dispatch(dispatch_before_);
  if (holding == this) holding = nullptr;
}

void EventWait::Replay(void* data) {
  auto* const wait = static_cast<EventWait*>(data);
  if (lines_in_progress > 0 || Fl::modal() != nullptr || wait->waiting_) {
    Fl::repeat_timeout(kWaitStepSeconds, Replay, data);
    return;
  }
  std::deque<std::unique_ptr<HeldKey>> keys;
  keys.swap(wait->held_);
  wait->StopHolding();
  char* const text_before = Fl::e_text;
  const int length_before = Fl::e_length;
  while (!keys.empty()) {
    // A line that a replayed key ran holds keys again: the rest come before them.
    if (wait->holding_) {
      while (!keys.empty()) {
        wait->held_.push_front(std::move(keys.back()));
        keys.pop_back();
      }
      break;
    }
    const std::unique_ptr<HeldKey> key = std::move(keys.front());
    keys.pop_front();
    if (key->window.deleted()) continue;
    Fl::e_keysym = key->keysym;
    Fl::e_original_keysym = key->original_keysym;
    Fl::e_state = key->state;
    Fl::e_text = key->text.data();
    Fl::e_length = static_cast<int>(key->text.size());
    Fl::handle(key->event, key->window.widget()->as_window());
  }
  Fl::e_text = text_before;
  Fl::e_length = length_before;
}

}  // namespace quorvast::fltk
