#include "fltk/event_wait.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <string>

namespace quorvast::fltk {
namespace {

// How often the wait looks at `done` while no event comes.
constexpr double kWaitStepSeconds = 0.02;

// The wait whose keys the dispatch holds: FLTK's dispatch hook takes no data of its
// own, and there is one event loop, on one thread.
EventWait* holding = nullptr;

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

EventWait::EventWait() = default;

EventWait::~EventWait() { Fl::remove_timeout(Replay, this); }

int EventWait::HoldInput(int event, Fl_Window* window) {
  switch (event) {
    case FL_KEYDOWN:
    case FL_KEYUP:
      if (holding != nullptr && window != nullptr) {
        holding->held_.push_back(std::make_unique<HeldKey>(event, window));
      }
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
  const Fl_Event_Dispatch dispatch_before = Fl::event_dispatch();
  EventWait* const holding_before = holding;
  holding = this;
  Fl::event_dispatch(HoldInput);
  while (!done() && std::chrono::steady_clock::now() < deadline) Fl::wait(kWaitStepSeconds);
  Fl::event_dispatch(dispatch_before);
  holding = holding_before;
  if (!held_.empty()) Fl::add_timeout(0.0, Replay, this);
}

void EventWait::Replay(void* data) {
  std::vector<std::unique_ptr<HeldKey>> keys;
  keys.swap(static_cast<EventWait*>(data)->held_);
  char* const text_before = Fl::e_text;
  const int length_before = Fl::e_length;
  for (const auto& key : keys) {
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
