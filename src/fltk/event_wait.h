// Waiting on the window's thread for work done on another one, with the windows kept
// alive: they paint and answer the window manager, while nothing the user does can
// start another run.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class Fl_Window;

namespace quorvast::fltk {

class EventWait {
 public:
  EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;
  ~EventWait();

  // Handles FLTK's events until `done` gives true or `limit` has passed. The keyboard
  // and the mouse reach no window meanwhile: the mouse's presses are dropped, and the
  // keys pressed are held, to be replayed in their order once the box has finished
  // with the line (see LineInProgress) and no modal dialog is up. Until then, keys
  // pressed later are held behind them, but those a modal dialog takes (a message that
  // the line shows) reach it.
  void Wait(const std::function<bool()>& done, std::chrono::milliseconds limit);

  // Lives while the box handles a line, from its key to the box's cleared: the keys
  // that a wait held meanwhile wait for the last one to end.
  class LineInProgress {
   public:
    LineInProgress();
    LineInProgress(const LineInProgress&) = delete;
    LineInProgress& operator=(const LineInProgress&) = delete;
    ~LineInProgress();
  };

 private:
  struct HeldKey;

  // FLTK's dispatch, which holds keys while a wait runs and until their replay.
  static int HoldInput(int event, Fl_Window* window);
  static void Replay(void* data);
  void StopHolding();

  std::deque<std::unique_ptr<HeldKey>> held_;
  bool waiting_ = false;
  bool holding_ = false;                                            // HoldInput is FLTK's dispatch
  int (*dispatch_before_)(int event, Fl_Window* window) = nullptr;  // FLTK's, before
};

}  // namespace quorvast::fltk
