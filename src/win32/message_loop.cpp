/*
 * Takes messages off the calling thread's queue and offers each to the dialog first; only what
 * IsDialogMessageW does not handle is translated and dispatched.
 */
#include "win32/message_loop.h"

namespace quorvast::win32 {
namespace {

void Dispatch(HWND dialog, MSG& message) {
  if (dialog != nullptr && IsDialogMessageW(dialog, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

bool DispatchWaitingMessage(HWND dialog) {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  Dispatch(dialog, message);
  return true;
}

int RunMessageLoop(HWND dialog) {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    // GetMessageW returns -1 on failure, which a plain non-zero test would take for a message.
    if (got == -1) return 1;
    Dispatch(dialog, message);
  }
}

}  // namespace quorvast::win32
