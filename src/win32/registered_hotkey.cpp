/*
 * Turns a Hotkey into the modifier flags and virtual-key code that RegisterHotKey takes, and ties
 * the registration to an object's life. A key code of 0 stands for a key without a translation:
 * the constructor then does not ask the system at all. The destructor releases only what was
 * really registered.
 */
#include "win32/registered_hotkey.h"

namespace quorvast::win32 {
namespace {

UINT VirtualKeyOf(NamedKey key) {
  switch (key) {
    case NamedKey::Space: return VK_SPACE;
    case NamedKey::Enter: return VK_RETURN;
    case NamedKey::Tab: return VK_TAB;
    case NamedKey::Escape: return VK_ESCAPE;
    case NamedKey::Backspace: return VK_BACK;
    case NamedKey::Insert: return VK_INSERT;
    case NamedKey::Delete: return VK_DELETE;
    case NamedKey::Home: return VK_HOME;
    case NamedKey::End: return VK_END;
    case NamedKey::PageUp: return VK_PRIOR;
    case NamedKey::PageDown: return VK_NEXT;
    case NamedKey::Left: return VK_LEFT;
    case NamedKey::Right: return VK_RIGHT;
    case NamedKey::Up: return VK_UP;
    case NamedKey::Down: return VK_DOWN;
    case NamedKey::Pause: return VK_PAUSE;
    case NamedKey::PrintScreen: return VK_SNAPSHOT;
  }
  // Reached only by a value outside the enumeration, which the cast from a key's code lets in.
  return 0;
}

UINT VirtualKeyOf(const Hotkey& key) {
  switch (key.group) {
    case KeyGroup::Character: return static_cast<UINT>(key.code);  // 'A'-'Z' and '0'-'9' are their own codes
    // Function keys count from 1 and their virtual-key codes are consecutive: code 5 gives VK_F1 +
    // 4, which is VK_F5.
    case KeyGroup::Function: return static_cast<UINT>(VK_F1 + key.code - 1);
    case KeyGroup::Named: return VirtualKeyOf(static_cast<NamedKey>(key.code));
  }
  return 0;
}

}  // namespace

HotkeyCodes HotkeyCodesOf(const Hotkey& key) {
  UINT modifiers = MOD_NOREPEAT;
  if ((key.modifiers & kCtrlModifier) != 0) modifiers |= MOD_CONTROL;
  if ((key.modifiers & kAltModifier) != 0) modifiers |= MOD_ALT;
  if ((key.modifiers & kShiftModifier) != 0) modifiers |= MOD_SHIFT;
  if ((key.modifiers & kWinModifier) != 0) modifiers |= MOD_WIN;
  return {modifiers, VirtualKeyOf(key)};
}

RegisteredHotkey::RegisteredHotkey(HWND window, int id, const Hotkey& key) : window_(window), id_(id) {
  const HotkeyCodes codes = HotkeyCodesOf(key);
  registered_ = codes.key != 0 && RegisterHotKey(window_, id_, codes.modifiers, codes.key) != FALSE;
}

RegisteredHotkey::~RegisteredHotkey() {
  // Windows frees a hot key only for the thread that registered it, so the owner must be destroyed
  // on the thread that made it.
  if (registered_) UnregisterHotKey(window_, id_);
}

}  // namespace quorvast::win32
