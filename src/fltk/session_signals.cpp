/*
 * Turns SIGTERM and SIGHUP into a callback on FLTK's event loop, by blocking them and watching a
 * signalfd from construction to destruction.
 */
#include "fltk/session_signals.h"

#include <FL/Fl.H>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace quorvast::fltk {
namespace {

sigset_t SessionEnd() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

SessionEndSignals::SessionEndSignals(std::function<void()> on_end) : on_end_(std::move(on_end)) {
  const sigset_t signals = SessionEnd();
  // Blocking comes first: an unblocked signal would take its default action and end the process
  // instead of waiting in the descriptor.
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  signals_ = posix::UniqueFd(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
  if (signals_) Fl::add_fd(signals_.get(), FL_READ, OnSignal, this);
}

SessionEndSignals::~SessionEndSignals() {
  // FLTK must stop watching before signals_ closes the descriptor, which happens after this body.
  if (signals_) Fl::remove_fd(signals_.get());
  const sigset_t signals = SessionEnd();
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

void SessionEndSignals::OnSignal(int fd, void* data) {
  signalfd_siginfo info{};
  // Each call takes one record; a second pending signal keeps the descriptor readable, so the loop
  // calls again.
  if (read(fd, &info, sizeof(info)) != static_cast<ssize_t>(sizeof(info))) return;
  static_cast<SessionEndSignals*>(data)->on_end_();
}

}  // namespace quorvast::fltk
