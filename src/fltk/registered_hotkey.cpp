#include "fltk/registered_hotkey.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "fltk/x_error_trap.h"

namespace quorvast::fltk {
namespace {

// The modifier bits of a key event's state: Shift, Lock, Control and Mod1 to Mod5.
constexpr unsigned kModifierBits =
    ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

KeySym KeySymOf(NamedKey key) {
  switch (key) {
    case NamedKey::Space: return XK_space;
    case NamedKey::Enter: return XK_Return;
    case NamedKey::Tab: return XK_Tab;
    case NamedKey::Escape: return XK_Escape;
    case NamedKey::Backspace: return XK_BackSpace;
    case NamedKey::Insert: return XK_Insert;
    case NamedKey::Delete: return XK_Delete;
    case NamedKey::Home: return XK_Home;
    case NamedKey::End: return XK_End;
    case NamedKey::PageUp: return XK_Prior;
    case NamedKey::PageDown: return XK_Next;
    case NamedKey::Left: return XK_Left;
    case NamedKey::Right: return XK_Right;
    case NamedKey::Up: return XK_Up;
    case NamedKey::Down: return XK_Down;
    case NamedKey::Pause: return XK_Pause;
    case NamedKey::PrintScreen: return XK_Print;
  }
  return NoSymbol;
}

KeySym KeySymOf(const Hotkey& key) {
  switch (key.group) {
    case KeyGroup::Character:
      // The letters' symbols are the lower-case ones; the digits' are the digits.
      if (key.code >= 'A' && key.code <= 'Z') return static_cast<KeySym>(XK_a + (key.code - 'A'));
      return static_cast<KeySym>(XK_0 + (key.code - '0'));
    case KeyGroup::Function: return static_cast<KeySym>(XK_F1 + (key.code - 1));
    case KeyGroup::Named: return KeySymOf(static_cast<NamedKey>(key.code));
  }
  return NoSymbol;
}

// Which of Mod1 to Mod5 the keyboard gives to Alt, to Super, to Num Lock and to
// Scroll Lock: what the usual keymaps do when a key is not found (Scroll Lock is
// on no modifier in them).
struct ModifierMasks {
  unsigned alt = Mod1Mask;
  unsigned super = Mod4Mask;
  unsigned num_lock = Mod2Mask;
  unsigned scroll_lock = 0;
};

ModifierMasks KeyboardModifierMasks(Display* display) {
  ModifierMasks masks;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return masks;
  const auto holds = [&](int modifier, std::initializer_list<KeySym> symbols) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
      if (code == 0) continue;
      const KeySym symbol = XkbKeycodeToKeysym(display, code, 0, 0);
      for (const KeySym wanted : symbols) {
        if (symbol == wanted) return true;
      }
    }
    return false;
  };
  // Mod1 to Mod5 follow Shift, Lock and Control in the map; the first that holds wins.
  bool alt_found = false;
  bool super_found = false;
  bool num_lock_found = false;
  bool scroll_lock_found = false;
  for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
    const unsigned mask = 1u << modifier;
    if (!alt_found && holds(modifier, {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R})) {
      masks.alt = mask;
      alt_found = true;
    }
    if (!super_found && holds(modifier, {XK_Super_L, XK_Super_R})) {
      masks.super = mask;
      super_found = true;
    }
    if (!num_lock_found && holds(modifier, {XK_Num_Lock})) {
      masks.num_lock = mask;
      num_lock_found = true;
    }
    if (!scroll_lock_found && holds(modifier, {XK_Scroll_Lock})) {
      masks.scroll_lock = mask;
      scroll_lock_found = true;
    }
  }
  XFreeModifiermap(map);
  return masks;
}

// Every state of the locks among `locks`: each combination of them, once.
std::vector<unsigned> LockStates(std::initializer_list<unsigned> locks) {
  std::vector<unsigned> states{0};
  for (const unsigned lock : locks) {
    if (lock == 0) continue;
    const std::size_t count = states.size();
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned state = states[i] | lock;
      if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
    }
  }
  return states;
}

Window Root() { return RootWindow(fl_display, fl_screen); }

}  // namespace

RegisteredHotkey::RegisteredHotkey(const Hotkey& key, std::function<void()> pressed)
    : key_(key), pressed_(std::move(pressed)) {
  held_ = Grab();
  if (held_) Fl::add_system_handler(OnEvent, this);
}

RegisteredHotkey::~RegisteredHotkey() {
  if (held_) Fl::remove_system_handler(OnEvent);
  Release();
}

bool RegisteredHotkey::Grab() {
  keycode_ = XKeysymToKeycode(fl_display, KeySymOf(key_));
  if (keycode_ == 0) return false;
  const ModifierMasks masks = KeyboardModifierMasks(fl_display);
  modifiers_ = 0;
  if ((key_.modifiers & kCtrlModifier) != 0) modifiers_ |= ControlMask;
  if ((key_.modifiers & kAltModifier) != 0) modifiers_ |= masks.alt;
  if ((key_.modifiers & kShiftModifier) != 0) modifiers_ |= ShiftMask;
  if ((key_.modifiers & kWinModifier) != 0) modifiers_ |= masks.super;
  ignored_modifiers_ = (LockMask | masks.num_lock | masks.scroll_lock) & ~modifiers_;
  XErrorTrap trap(fl_display);
  for (const unsigned locks : LockStates({LockMask, masks.num_lock, masks.scroll_lock})) {
    if ((locks & modifiers_) != 0) continue;  // a lock on the key's own modifier
    XGrabKey(fl_display, static_cast<int>(keycode_), modifiers_ | locks, Root(), False, GrabModeAsync, GrabModeAsync);
    grabbed_masks_.push_back(modifiers_ | locks);
  }
  // Another client's grab of the key; the other errors say nothing of that.
  if (trap.Caught(BadAccess)) {
    Release();
    return false;
  }
  return true;
}

void RegisteredHotkey::Release() {
  for (const unsigned mask : grabbed_masks_) XUngrabKey(fl_display, static_cast<int>(keycode_), mask, Root());
  grabbed_masks_.clear();
  XFlush(fl_display);
}

int RegisteredHotkey::OnEvent(void* event, void* data) {
  auto& self = *static_cast<RegisteredHotkey*>(data);
  auto* any = static_cast<XEvent*>(event);
  if (any->type == MappingNotify && any->xmapping.request != MappingPointer) {
    // The key may be on another keycode now, the modifiers on other bits.
    XRefreshKeyboardMapping(&any->xmapping);
    self.Release();
    self.Grab();
    return 0;  // FLTK's own too
  }
  const auto& key = any->xkey;
  if ((key.type != KeyPress && key.type != KeyRelease) || key.window != Root() || key.keycode != self.keycode_ ||
      (key.state & kModifierBits & ~self.ignored_modifiers_) != self.modifiers_) {
    return 0;
  }
  if (key.type == KeyPress) self.pressed_();
  return 1;  // the grab's own: FLTK has no window for it
}

}  // namespace quorvast::fltk
