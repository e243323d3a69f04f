#include "fltk/display_loss.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <utility>

namespace quorvast::fltk {
namespace {

// Xlib calls the exit handler, which knows its owner, when this returns.
int LeaveItToTheExitHandler(Display*) { return 0; }

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> on_lost)
    : on_lost_(std::move(on_lost)), previous_(XSetIOErrorHandler(LeaveItToTheExitHandler)) {
  XSetIOErrorExitHandler(fl_display, OnLost, this);
}

DisplayLoss::~DisplayLoss() {
  XSetIOErrorExitHandler(fl_display, nullptr, nullptr);  // Xlib's own again
  XSetIOErrorHandler(previous_);
}

void DisplayLoss::OnLost(Display*, void* data) { static_cast<DisplayLoss*>(data)->on_lost_(); }

}  // namespace quorvast::fltk
