// Whether a screen reader runs, as the accessibility bus's launcher tells it on the
// session bus (org.a11y.Status: IsEnabled, ScreenReaderEnabled), asked in D-Bus's own
// words on the bus's socket: no D-Bus library is loaded for it, and the launcher is
// never started by the question.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "posix/unique_fd.h"

namespace quorvast::fltk {

class ScreenReaderWatch {
 public:
  // Connects to the bus at `address` (D-Bus's form: "unix:path=..." or
  // "unix:abstract=...", several tried in turn when separated by ';') and asks both
  // properties, all within `limit`. No address, no bus there, a bus that does not
  // answer in time, or any answer but a true one: no screen reader. The connection
  // stays open for later changes, unless the bus failed or was too slow.
  ScreenReaderWatch(std::string_view address, std::chrono::milliseconds limit);

  bool screen_reader() const { return screen_reader_; }

  // The connection on which a change of the launcher's properties arrives; -1 when
  // there is none (any more).
  int descriptor() const { return socket_.get(); }

  // Takes what has arrived on descriptor() without waiting, and asks again when the
  // launcher's properties changed. True when a screen reader runs now. A closed or
  // garbled connection is dropped (descriptor() then gives -1).
  bool ReadChanges();

 private:
  bool Connect(std::string_view address);
  bool Authenticate();
  void AskBoth();
  bool Send(const std::vector<std::uint8_t>& message);
  // Handles each whole message in input_; false when one was garbled.
  bool TakeMessages();
  void Drop();

  posix::UniqueFd socket_;
  std::chrono::steady_clock::time_point deadline_;
  std::uint32_t serial_ = 0;
  std::vector<std::uint32_t> asked_;  // the serials of the questions not yet answered
  std::vector<std::uint8_t> input_;
  bool screen_reader_ = false;
  bool any_true_ = false;  // among the answers to the questions asked last
};

}  // namespace quorvast::fltk
