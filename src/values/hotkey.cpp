/*
 * Turns the text of a hotkey setting into a Hotkey and a Hotkey back into text. HotkeyFromSetting
 * settles the absent and empty cases and hands the rest to ParseHotkey, which cuts the text at
 * each '+', looks the leading names up as modifiers and gives the last one to KeyNamed. The name
 * tables for reading hold aliases, while HotkeyName has tables of its own with one spelling per
 * key, so a new key needs an entry in both. The code keeps no state between calls.
 */
#include "values/hotkey.h"

#include "settings/settings.h"
#include "text/ascii_case.h"
#include "text/trim.h"

namespace quorvast {
namespace {

constexpr int kLastFunctionKey = 24;

template <typename Value>
struct Named {
  std::string_view name;
  Value value;
};

// Aliases share one bit, so ParseHotkey refuses "Ctrl+Control+A" as a repeated modifier.
constexpr Named<HotkeyModifier> kModifierNames[] = {
    {"ctrl", kCtrlModifier},   {"control", kCtrlModifier}, {"alt", kAltModifier},
    {"shift", kShiftModifier}, {"win", kWinModifier},      {"super", kWinModifier},
};

constexpr Named<NamedKey> kKeyNames[] = {
    {"space", NamedKey::Space},
    {"enter", NamedKey::Enter},
    {"return", NamedKey::Enter},
    {"tab", NamedKey::Tab},
    {"escape", NamedKey::Escape},
    {"esc", NamedKey::Escape},
    {"backspace", NamedKey::Backspace},
    {"insert", NamedKey::Insert},
    {"ins", NamedKey::Insert},
    {"delete", NamedKey::Delete},
    {"del", NamedKey::Delete},
    {"home", NamedKey::Home},
    {"end", NamedKey::End},
    {"pageup", NamedKey::PageUp},
    {"pgup", NamedKey::PageUp},
    {"pagedown", NamedKey::PageDown},
    {"pgdn", NamedKey::PageDown},
    {"left", NamedKey::Left},
    {"right", NamedKey::Right},
    {"up", NamedKey::Up},
    {"down", NamedKey::Down},
    {"pause", NamedKey::Pause},
    {"printscreen", NamedKey::PrintScreen},
    {"print", NamedKey::PrintScreen},
};

template <typename Value, std::size_t Size>
std::optional<Value> Lookup(const Named<Value> (&names)[Size], std::string_view name) {
  for (const auto& entry : names) {
    if (EqualsIgnoringAsciiCase(entry.name, name)) return entry.value;
  }
  return std::nullopt;
}

// F1 to F24.
std::optional<int> FunctionKeyNumber(std::string_view name) {
  // At most two digits get through, so the number below cannot overflow; a leading zero ("F01") is
  // refused.
  if (name.size() < 2 || name.size() > 3 || AsciiLower(name[0]) != 'f' || name[1] == '0') return std::nullopt;
  int number = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    // "F24" gives 2, then 2 * 10 + 4 = 24; "F25" reads as 25 and fails the range check.
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > kLastFunctionKey) return std::nullopt;
  return number;
}

std::optional<Hotkey> KeyNamed(std::string_view name) {
  // A single character is settled here, so "F" alone is the letter and never a function key
  // without its number.
  if (name.size() == 1) {
    const char c = AsciiLower(name[0]);
    // Stored as the capital whichever case was typed, so "a" and "A" give equal hotkeys: 'a' - 'a'
    // + 'A' is 'A'.
    if (c >= 'a' && c <= 'z') return Hotkey{0, KeyGroup::Character, c - 'a' + 'A'};
    if (c >= '0' && c <= '9') return Hotkey{0, KeyGroup::Character, c};
    return std::nullopt;
  }
  if (const auto number = FunctionKeyNumber(name)) return Hotkey{0, KeyGroup::Function, *number};
  if (const auto key = Lookup(kKeyNames, name)) return Hotkey{0, KeyGroup::Named, static_cast<int>(*key)};
  return std::nullopt;
}

// Keys that no program needs for typing or editing text.
bool TypesNothing(const Hotkey& key) {
  if (key.group == KeyGroup::Function) return true;
  return key.group == KeyGroup::Named &&
         (key.code == static_cast<int>(NamedKey::Pause) || key.code == static_cast<int>(NamedKey::PrintScreen));
}

}  // namespace

std::optional<Hotkey> ParseHotkey(std::string_view text) {
  unsigned modifiers = 0;
  for (;;) {
    const auto plus = text.find('+');
    const std::string_view name = TrimSpacesAndTabs(text.substr(0, plus));
    // No '+' is left, so this name must be the key: "Ctrl+Alt" fails here, because KeyNamed knows
    // no modifiers.
    if (plus == std::string_view::npos) {
      auto key = KeyNamed(name);
      if (!key) return std::nullopt;
      key->modifiers = modifiers;
      constexpr unsigned kKeepsTypingFree = kCtrlModifier | kAltModifier | kWinModifier;
      // Shift is left out of the mask, so "Shift+A" is refused while "Shift+F5" passes through
      // TypesNothing.
      if ((modifiers & kKeepsTypingFree) == 0 && !TypesNothing(*key)) return std::nullopt;
      return key;
    }
    const auto modifier = Lookup(kModifierNames, name);
    // A key before the last '+' ("A+Ctrl") and an empty name ("Ctrl++A") both fail the lookup.
    if (!modifier || (modifiers & *modifier) != 0) return std::nullopt;
    modifiers |= *modifier;
    // After "Alt+" this leaves an empty text, which the next round refuses as a key.
    text.remove_prefix(plus + 1);
  }
}

std::string HotkeyName(const Hotkey& key) {
  static constexpr Named<HotkeyModifier> kWrittenModifiers[] = {
      {"Ctrl", kCtrlModifier}, {"Alt", kAltModifier}, {"Shift", kShiftModifier}, {"Win", kWinModifier}};
  // Indexed by the value of NamedKey, so the order must match that enum exactly; each spelling
  // must also be in kKeyNames for ParseHotkey to read it back.
  static constexpr std::string_view kWrittenKeys[] = {"Space",  "Enter", "Tab",  "Esc",    "Backspace",  "Insert",
                                                      "Delete", "Home",  "End",  "PageUp", "PageDown",   "Left",
                                                      "Right",  "Up",    "Down", "Pause",  "PrintScreen"};
  std::string name;
  for (const auto& modifier : kWrittenModifiers) {
    if ((key.modifiers & modifier.value) != 0) name.append(modifier.name).append("+");
  }
  switch (key.group) {
    case KeyGroup::Character:
      if ((key.code >= 'A' && key.code <= 'Z') || (key.code >= '0' && key.code <= '9')) {
        return name + static_cast<char>(key.code);
      }
      break;
    case KeyGroup::Function:
      if (key.code >= 1 && key.code <= kLastFunctionKey) return name + "F" + std::to_string(key.code);
      break;
    case KeyGroup::Named:
      if (key.code >= 0 && key.code < static_cast<int>(std::size(kWrittenKeys))) {
        return name.append(kWrittenKeys[key.code]);
      }
      break;
  }
  // Modifiers already written stay in front, as in "Ctrl+?", a text that ParseHotkey refuses.
  return name + "?";
}

std::optional<Hotkey> HotkeyFromSetting(const SettingValue& stored) {
  if (!stored.present) return kDefaultHotkey;
  if (stored.count == 0) return std::nullopt;
  return ParseHotkey(stored.text);
}

}  // namespace quorvast
