// A system-wide key on X11: a passive grab of the key on the root window of FLTK's
// display, so that the server hands the key to the box whichever window has the
// focus.
#pragma once

#include <functional>
#include <vector>

#include "values/hotkey.h"

namespace quorvast::fltk {

class RegisteredHotkey {
 public:
  // Grabs `key` with its modifiers, in every state of Caps Lock, Num Lock and
  // Scroll Lock; from FLTK's event loop, each press calls `pressed`. Nothing is held
  // (held() false) when the server refuses any of the grabs with BadAccess, as it
  // does when another client holds the key, or when the keyboard has no such key.
  // When the keyboard's mapping changes, the key is grabbed again as it now lies;
  // a refusal then leaves it until the next change.
  RegisteredHotkey(const Hotkey& key, std::function<void()> pressed);
  RegisteredHotkey(const RegisteredHotkey&) = delete;
  RegisteredHotkey& operator=(const RegisteredHotkey&) = delete;
  ~RegisteredHotkey();

  bool held() const { return held_; }

 private:
  static int OnEvent(void* event, void* data);
  bool Grab();  // false, with nothing held, when refused
  void Release();

  Hotkey key_;
  std::function<void()> pressed_;
  unsigned keycode_ = 0;
  unsigned modifiers_ = 0;               // X modifier masks
  unsigned ignored_modifiers_ = 0;       // the locks, in whatever state
  std::vector<unsigned> grabbed_masks_;  // each grab made, to release
  bool held_ = false;
};

}  // namespace quorvast::fltk
