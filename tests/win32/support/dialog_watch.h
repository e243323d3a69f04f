// A real modal dialog (class "#32770") found and handled from a thread of its own
// while the test's thread is inside the dialog's modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

namespace quorvast::testing_support {

class DialogWatch {
 public:
  // Waits up to a minute for a shown dialog owned by `owner`, then runs `handle` with
  // it on the watch's thread; `handle` must close the dialog.
  DialogWatch(HWND owner, std::function<void(HWND dialog)> handle);
  ~DialogWatch() { Join(); }
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;

  // Waits for the thread; afterwards what `handle` wrote may be read. True when a
  // dialog was found and handled.
  bool Join();

 private:
  bool handled_ = false;
  std::thread thread_;
};

// The text of control `id` of `dialog`, through WM_GETTEXT (any thread or process).
std::wstring ControlText(HWND dialog, int id);

}  // namespace quorvast::testing_support
