// The event loop: Enter, Tab and Escape in the box go through IsDialogMessage, so
// that Enter reaches the box's default button.
#pragma once

#include <windows.h>

namespace quorvast::win32 {

// Dispatches one message; false when none was waiting.
bool DispatchWaitingMessage(HWND dialog);

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop(HWND dialog);

}  // namespace quorvast::win32
