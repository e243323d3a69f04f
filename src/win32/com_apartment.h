// COM on the user-interface thread, single-threaded as the shell and the accessibility
// layer want it, started when first needed: a box that only sits on the desktop loads
// no ole32.
#pragma once

#include "win32/system_library.h"

namespace quorvast::win32 {

class ComApartment {
 public:
  ComApartment() = default;
  // Ends what Enter started, on the thread that started it.
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // Puts this thread in a single-threaded apartment the first time; after that, and
  // when ole32 or COM cannot start, nothing (the caller goes on without it).
  void Enter();

 private:
  SystemLibrary ole32_{L"ole32.dll"};
  bool tried_ = false;
  bool started_ = false;
};

}  // namespace quorvast::win32
