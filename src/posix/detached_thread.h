// A thread of its own for work that hands its result back itself, told by a return
// value when the system has none to give, not by an exception: the Linux program's
// optimised builds carry no exception tables.
#pragma once

#include <functional>

namespace quorvast::posix {

// Runs `work` on a new detached thread; false, and `work` not run, when no thread can
// be had (the process's or the user's limit reached).
bool StartDetachedThread(std::function<void()> work);

}  // namespace quorvast::posix
