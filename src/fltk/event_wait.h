// Waiting on the window's thread for work done on another one, with the windows kept
// alive: they paint and answer the window manager, while nothing the user does can
// start another run.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Fl_Window;

namespace quorvast::fltk {

class EventWait {
 public:
  EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;
  ~EventWait();

  // Handles FLTK's events until `done` gives true or `limit` has passed. The keyboard
  // and the mouse reach no window meanwhile: the keys pressed reach their windows
  // from the event loop once the handler that waited has returned, in their order;
  // the mouse's presses are dropped.
  void Wait(const std::function<bool()>& done, std::chrono::milliseconds limit);

 private:
  struct HeldKey;

  // FLTK's dispatch, which holds keys while a wait runs.
  static int HoldInput(int event, Fl_Window* window);
  static void Replay(void* data);

  std::vector<std::unique_ptr<HeldKey>> held_;
};

}  // namespace quorvast::fltk
