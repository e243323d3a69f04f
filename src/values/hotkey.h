// The system-wide key that brings the box to the front: what the key "hotkey" of the
// settings file names, and how its text reads. Each platform maps a Hotkey to its own
// codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

struct SettingValue;

inline constexpr std::string_view kHotkeySetting = "hotkey";

// The modifiers of a hotkey, or-ed together.
enum HotkeyModifier : unsigned {
  kCtrlModifier = 1,
  kAltModifier = 2,
  kShiftModifier = 4,
  kWinModifier = 8,  // the Windows key; Super on Linux
};

enum class KeyGroup {
  Character,  // a letter or a digit
  Function,   // F1 to F24
  Named,      // one of NamedKey
};

enum class NamedKey {
  Space,
  Enter,
  Tab,
  Escape,
  Backspace,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Left,
  Right,
  Up,
  Down,
  Pause,
  PrintScreen,
};

struct Hotkey {
  unsigned modifiers = 0;  // HotkeyModifier values
  KeyGroup group = KeyGroup::Character;
  // Character: 'A' to 'Z' or '0' to '9'; Function: 1 to 24; Named: a NamedKey.
  int code = 0;
  bool operator==(const Hotkey&) const = default;
};

// Alt+F2, what the box takes when the file names no key.
inline constexpr Hotkey kDefaultHotkey{kAltModifier, KeyGroup::Function, 2};

// Reads a key written as modifiers and a key name joined by '+', such as
// "Ctrl+Alt+Space":
// - Names compare without regard to the case of ASCII letters; blanks (spaces and
//   tabs) around a name do not count.
// - Modifiers: Ctrl (or Control), Alt, Shift, Win (or Super), in any order, each at
//   most once, all before the key.
// - Keys: a letter A to Z, a digit 0 to 9, F1 to F24, Space, Enter (or Return), Tab,
//   Escape (or Esc), Backspace, Insert (or Ins), Delete (or Del), Home, End, PageUp
//   (or PgUp), PageDown (or PgDn), Left, Right, Up, Down, Pause, PrintScreen (or
//   Print).
// - Refused (nothing): an empty text or an empty name ("Ctrl++A", "Alt+"), a name
//   that is neither, a modifier twice, no key or more than one, a modifier after
//   the key, and a key that types or edits text (every key but F1 to F24, Pause and
//   PrintScreen) without Ctrl, Alt or Win: held system-wide, it would be taken from
//   every other program's typing. Shift alone does not do ("Shift+A" types an A).
std::optional<Hotkey> ParseHotkey(std::string_view text);

// The key as a user writes it, in the form ParseHotkey reads ("Ctrl+Alt+Space",
// "Alt+F2"): the modifiers in the order Ctrl, Alt, Shift, Win, then the key. A key
// of no group's range (a junk code) is written "?".
std::string HotkeyName(const Hotkey& key);

// The key that the setting asks for: the default when the file has no key "hotkey";
// none when it is there but empty (the user turned the key off); the key it names
// otherwise, and none when that does not read. A text that does not read takes no
// key rather than the default: the user who wrote one wanted another key than
// Alt+F2, which may belong to the desktop's own run dialog, and finds the key missing
// and the mistake at once.
std::optional<Hotkey> HotkeyFromSetting(const SettingValue& stored);

}  // namespace quorvast
