// One running copy per user: a lock file, and beside it a socket on which the copy
// that holds the lock answers later copies. Both lie in $XDG_RUNTIME_DIR, or in
// /tmp/quorvast-<uid> (made private to the user) when that is not set.
#pragma once

#include <functional>

#include "platform/fltk/unique_fd.h"

namespace quorvast::fltk {

class SingleCopy {
 public:
  SingleCopy() = default;
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;
  ~SingleCopy();

  // Takes the lock, atomically: false when another copy holds it. True as well when
  // no lock can be made at all (no usable folder): the program then runs unguarded
  // rather than not at all. Once taken, later copies' requests are answered from
  // FLTK's event loop by calling `activate`.
  bool Claim(std::function<void()> activate);

  // Asks the copy that holds the lock to bring its box forward, waiting a few
  // seconds for it to start answering; false when none answered.
  static bool ActivateRunningCopy();

 private:
  static void OnRequest(int listener, void* data);

  UniqueFd lock_;
  UniqueFd listener_;
  std::function<void()> activate_;
};

}  // namespace quorvast::fltk
