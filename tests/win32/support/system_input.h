// Keys pressed through the system's own input (SendInput), as a keyboard presses
// them: the system's key state follows them and its hotkeys see them. They reach the
// window that has the keyboard focus.
#pragma once

#include <windows.h>

#include <vector>

namespace quorvast::testing_support {

// Presses the keys in order and releases them in the reverse order: {VK_CONTROL,
// 'A'} is Ctrl+A. Returns once the system has them; the window still has to read
// them.
void PressTogether(const std::vector<WORD>& keys);

}  // namespace quorvast::testing_support
