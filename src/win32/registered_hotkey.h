// The system-wide key on Windows: a Hotkey as RegisterHotKey takes it, and its owner.
#pragma once

#include <windows.h>

#include "values/hotkey.h"

namespace quorvast::win32 {

struct HotkeyCodes {
  UINT modifiers = 0;  // MOD_ values
  UINT key = 0;        // a virtual-key code
};

// The codes of `key`; with MOD_NOREPEAT, so that a key held down arrives once.
HotkeyCodes HotkeyCodesOf(const Hotkey& key);

// A key registered for a window, which WM_HOTKEY with `id` tells of; unregistered
// when the owner goes. Windows frees it with the window too: the owner must not
// outlive the window.
class RegisteredHotkey {
 public:
  // Not registered (registered() false) when the system refuses the key.
  RegisteredHotkey(HWND window, int id, const Hotkey& key);
  RegisteredHotkey(const RegisteredHotkey&) = delete;
  RegisteredHotkey& operator=(const RegisteredHotkey&) = delete;
  ~RegisteredHotkey();
  bool registered() const { return registered_; }

 private:
  HWND window_;
  int id_;
  bool registered_ = false;
};

}  // namespace quorvast::win32
