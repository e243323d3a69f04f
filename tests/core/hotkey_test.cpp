#include "values/hotkey.h"

#include <gtest/gtest.h>

#include "settings/settings.h"

namespace quorvast {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, also for a Hotkey
// inside an optional. It therefore has to stand in the namespace of Hotkey: within the unnamed
// namespace below, the lookup would not see it.
void PrintTo(const Hotkey& key, std::ostream* os) {
  *os << "{modifiers " << key.modifiers << ", group " << static_cast<int>(key.group) << ", code " << key.code << "}";
}

namespace {

constexpr unsigned kCtrl = kCtrlModifier;
constexpr unsigned kAlt = kAltModifier;
constexpr unsigned kShift = kShiftModifier;
constexpr unsigned kWin = kWinModifier;

// The code is the character itself, and letters are held in upper case: "Win+r" has to give 'R'.
Hotkey Character(unsigned modifiers, char c) { return {modifiers, KeyGroup::Character, c}; }
// The code is the number on the key, so F12 has code 12. A code has a meaning only together with
// its group.
Hotkey Function(unsigned modifiers, int number) { return {modifiers, KeyGroup::Function, number}; }
Hotkey Named(unsigned modifiers, NamedKey key) { return {modifiers, KeyGroup::Named, static_cast<int>(key)}; }

// The name becomes part of the test's name, so it has to be unique in its table and made of
// letters and digits only.
struct ParseCase {
  const char* name;
  std::string text;
  std::optional<Hotkey> expected;  // nothing: refused
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseHotkeyTest : public testing::TestWithParam<ParseCase> {};

// The brackets in the message make leading and trailing blanks of the text visible.
TEST_P(ParseHotkeyTest, ReadsTheKeyOrRefusesIt) {
  EXPECT_EQ(ParseHotkey(GetParam().text), GetParam().expected) << "[" << GetParam().text << "]";
}

// Modifiers are joined as bits, so their order in the text is lost: "Shift+Win+Alt+Ctrl+R" equals
// the same four in any order. The key itself has to come last, which is why "F2+Alt" is refused
// although both names are known. Function keys and Pause are accepted with no modifier at all, and
// Print with Shift alone, while letters, Space, Enter, arrows and Escape are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseHotkeyTest,
    testing::Values(
        // What the file may name.
        ParseCase{"TheDefault", "Alt+F2", kDefaultHotkey},
        ParseCase{"ThreeParts", "Ctrl+Alt+Space", Named(kCtrl | kAlt, NamedKey::Space)},
        ParseCase{"AnyCase", "cTRL+aLT+sPACE", Named(kCtrl | kAlt, NamedKey::Space)},
        ParseCase{"ModifiersInAnyOrder", "Shift+Win+Alt+Ctrl+R", Character(kCtrl | kAlt | kShift | kWin, 'R')},
        ParseCase{"BlanksAroundNames", " Ctrl \t+  Alt+\tspace ", Named(kCtrl | kAlt, NamedKey::Space)},
        ParseCase{"OtherNamesOfModifiers", "Control+Super+K", Character(kCtrl | kWin, 'K')},
        ParseCase{"LowerCaseLetter", "Win+r", Character(kWin, 'R')},
        ParseCase{"Digit", "Ctrl+Alt+0", Character(kCtrl | kAlt, '0')},
        ParseCase{"FunctionKeyAlone", "F12", Function(0, 12)},
        ParseCase{"LastFunctionKey", "Shift+f24", Function(kShift, 24)},
        ParseCase{"PauseAlone", "Pause", Named(0, NamedKey::Pause)},
        ParseCase{"PrintScreenWithShift", "Shift+Print", Named(kShift, NamedKey::PrintScreen)},
        ParseCase{"ReturnIsEnter", "Ctrl+Return", Named(kCtrl, NamedKey::Enter)},
        ParseCase{"ShortNames", "Alt+PgDn", Named(kAlt, NamedKey::PageDown)},
        ParseCase{"Arrow", "Win+Up", Named(kWin, NamedKey::Up)},
        ParseCase{"Escape", "Ctrl+Esc", Named(kCtrl, NamedKey::Escape)},
        // What it may not.
        ParseCase{"Empty", "", std::nullopt}, ParseCase{"Blanks", "  ", std::nullopt},
        ParseCase{"EmptyName", "Ctrl++A", std::nullopt}, ParseCase{"NoKeyAfterPlus", "Alt+", std::nullopt},
        ParseCase{"PlusFirst", "+F2", std::nullopt}, ParseCase{"ModifiersOnly", "Ctrl+Alt", std::nullopt},
        ParseCase{"ModifierTwice", "Ctrl+ctrl+A", std::nullopt},
        ParseCase{"SameModifierByTwoNames", "Win+Super+A", std::nullopt},
        ParseCase{"TwoKeys", "Ctrl+A+B", std::nullopt}, ParseCase{"KeyBeforeModifier", "F2+Alt", std::nullopt},
        ParseCase{"UnknownKey", "Ctrl+Comma", std::nullopt}, ParseCase{"UnknownModifier", "Hyper+A", std::nullopt},
        ParseCase{"Punctuation", "Ctrl+,", std::nullopt}, ParseCase{"NoFunctionKey25", "F25", std::nullopt},
        ParseCase{"NoFunctionKey0", "Alt+F0", std::nullopt}, ParseCase{"LeadingZero", "F02", std::nullopt},
        ParseCase{"NonAsciiLetter", "Ctrl+\xC3\xA9", std::nullopt},
        ParseCase{"JoinedWithoutPlus", "Ctrl-Alt-Space", std::nullopt},
        // A key that types, held for the whole desktop, needs Ctrl, Alt or Win.
        ParseCase{"LetterAlone", "A", std::nullopt}, ParseCase{"ShiftIsNotEnough", "Shift+A", std::nullopt},
        ParseCase{"SpaceAlone", "Space", std::nullopt}, ParseCase{"ShiftEnter", "Shift+Enter", std::nullopt},
        ParseCase{"ArrowAlone", "Down", std::nullopt}, ParseCase{"EscapeAlone", "Escape", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& param_info) { return std::string(param_info.param.name); });

struct SettingCase {
  const char* name;
  // In the rows below, the flag at the end is false only where the default is expected.
  SettingValue stored;  // as Settings::ReadSetting gives it
  std::optional<Hotkey> expected;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class HotkeyFromSettingTest : public testing::TestWithParam<SettingCase> {};

// A text that is present but refused by the parser gives no hotkey; it does not fall back to the
// default.
TEST_P(HotkeyFromSettingTest, TakesTheDefaultOnlyWhenTheFileNamesNone) {
  EXPECT_EQ(HotkeyFromSetting(GetParam().stored), GetParam().expected);
}

// The first two rows differ in the flag alone: {0, "", false} gives the default, {0, "", true}
// gives nothing. "alt+f2" equals the default because it is parsed to the same key.
INSTANTIATE_TEST_SUITE_P(
    Values, HotkeyFromSettingTest,
    testing::Values(SettingCase{"NoKeyTakesTheDefault", {0, "", false}, kDefaultHotkey},
                    SettingCase{"EmptyTurnsItOff", {0, "", true}, std::nullopt},
                    SettingCase{"QuotedBlanksTurnItOff", {2, "", true}, std::nullopt},
                    SettingCase{"AnotherKey", {14, "Ctrl+Alt+Space", true}, Named(kCtrl | kAlt, NamedKey::Space)},
                    SettingCase{"TheDefaultNamed", {6, "alt+f2", true}, kDefaultHotkey},
                    SettingCase{"UnreadableTakesNone", {9, "Ctrl+Alt+", true}, std::nullopt},
                    SettingCase{"TypingKeyTakesNone", {1, "A", true}, std::nullopt}),
    [](const testing::TestParamInfo<SettingCase>& param_info) { return std::string(param_info.param.name); });

TEST(HotkeyName, WritesWhatParseHotkeyReadsBack) {
  for (const Hotkey& key : {kDefaultHotkey, Named(kCtrl | kAlt, NamedKey::Space), Character(kWin | kShift, 'K'),
                            Character(kCtrl, '7'), Function(0, 24), Named(kShift | kAlt, NamedKey::PrintScreen),
                            Named(kCtrl, NamedKey::Escape), Named(kCtrl | kAlt | kShift | kWin, NamedKey::PageDown)}) {
    EXPECT_EQ(ParseHotkey(HotkeyName(key)), key) << HotkeyName(key);
  }
  EXPECT_EQ(HotkeyName(kDefaultHotkey), "Alt+F2");
  EXPECT_EQ(HotkeyName(Named(kCtrl | kAlt, NamedKey::Space)), "Ctrl+Alt+Space");
  EXPECT_EQ(HotkeyName(Function(kAlt, 99)), "Alt+?");
}

}  // namespace
}  // namespace quorvast
