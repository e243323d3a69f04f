// The box's own keys on the real FLTK box, with real key presses: Ctrl+Backspace,
// Ctrl+A and Ctrl+Shift+Enter; and the system-wide key that the box claims, pressed
// while a window of another program has the focus, with any locks on and after the
// keyboard's mapping has changed.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

using BoxKeys = BoxTest;

TEST_F(BoxKeys, CtrlBackspaceDeletesTheWordBeforeTheCaret) {
  const struct {
    std::string text;
    std::vector<std::string> keys;  // pressed before Ctrl+Backspace
    std::string left;
  } cases[] = {
      {"ls /usr/bin", {}, "ls /usr/"},  // a path loses its last part, not the whole path
      {"notepad readme  ", {}, "notepad "},
      {"abc def", {"Left", "Left"}, "abc ef"},             // before the caret only
      {"abc def", {"shift+Left", "shift+Left"}, "abc d"},  // a selection goes as it is
  };
  for (const auto& c : cases) {
    box().SetText("");
    Type(c.text);
    if (!c.keys.empty()) input().Keys(c.keys);
    input().Keys({"ctrl+BackSpace"});
    EXPECT_TRUE(PumpUntil([&] { return box().Text() == c.left; })) << c.text << " gave " << box().Text();
  }
}

TEST_F(BoxKeys, CtrlASelectsTheWholeLine) {
  Type("abc def");
  input().Keys({"Home", "ctrl+a", "x"});  // typing replaces what is selected
  EXPECT_TRUE(PumpUntil([&] { return box().Text() == "x"; })) << box().Text();
}

TEST_F(BoxKeys, CtrlShiftEnterRunsTheLineAsEnterDoes) {
  Type("recorder a  b");
  input().Keys({"ctrl+shift+Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); }));
  ASSERT_TRUE(records().WaitForCount(1));
  EXPECT_EQ(records().Read().front().argv, (std::vector<std::string>{"recorder", "a", "b"}));
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{"recorder a  b"});
}

class BoxHotkey : public BoxTest {
 protected:
  // A window of the test's in front, with the focus.
  WindowId CoverWithFocus() {
    const ScreenRect area = BoxOnScreen();
    const WindowId cover = x().CreateWindow({area.x - 10, area.y - 10, area.width + 20, area.height + 20});
    x().WatchKeys(cover);
    x().Activate(cover);
    EXPECT_TRUE(PumpUntil([&] { return x().ActiveWindow() == cover && x().KeyboardFocus() == cover; }));
    return cover;
  }
  bool InFrontWithAllSelected() {
    const Fl_Input& text1 = box().text1();
    return x().ActiveWindow() == BoxXid() && Fl::focus() == &text1 && text1.mark() == 0 &&
           text1.position() == text1.size();
  }
};

TEST_F(BoxHotkey, TheKeyBringsTheBoxForwardWithItsTextSelected) {
  ASSERT_TRUE(box().ClaimHotkey(*ParseHotkey("Ctrl+Alt+K")));
  Type("abc def");
  input().Keys({"Home"});
  const WindowId cover = CoverWithFocus();
  input().Keys({"ctrl+alt+k"});
  EXPECT_TRUE(PumpUntil([&] { return InFrontWithAllSelected(); }));
  EXPECT_FALSE(x().GotKey(cover, "k")) << "the box's key is its own";
  EXPECT_EQ(box().Text(), "abc def");
}

TEST_F(BoxHotkey, AKeyThatAnotherProgramHoldsIsRefusedAndAClaimGivesUpTheOneBefore) {
  x().GrabKey("F9", kControlMask);
  EXPECT_FALSE(box().ClaimHotkey(*ParseHotkey("Ctrl+F9")));
  const WindowId root = x().WindowAt(0, 0);
  x().WatchKeys(root);
  input().Keys({"ctrl+F9"});
  EXPECT_TRUE(x().WaitFor([&] { return x().GotKey(root, "F9"); })) << "the other program still has its key";

  ASSERT_TRUE(box().ClaimHotkey(*ParseHotkey("Ctrl+F10")));
  ASSERT_TRUE(box().ClaimHotkey(*ParseHotkey("Ctrl+F11")));
  const WindowId cover = CoverWithFocus();
  input().Keys({"ctrl+F10"});
  EXPECT_TRUE(PumpUntil([&] { return x().GotKey(cover, "F10"); })) << "the key given up reaches the focused window";
  input().Keys({"ctrl+F11"});
  EXPECT_TRUE(PumpUntil([&] { return InFrontWithAllSelected(); }));
}

TEST_F(BoxHotkey, TheKeyFiresWhateverLocksAreOn) {
  x().AddKeyToModifier("Scroll_Lock", kMod3Mask);
  ASSERT_TRUE(box().ClaimHotkey(*ParseHotkey("Ctrl+Alt+K")));
  const struct {
    const char* name;
    unsigned locks;
  } cases[] = {
      {"Caps Lock", kLockMask},
      {"Num Lock", kNumLockMask},
      {"Scroll Lock", kMod3Mask},
      {"Num Lock and Scroll Lock", kNumLockMask | kMod3Mask},
      {"all three", kLockMask | kNumLockMask | kMod3Mask},
  };
  for (const auto& c : cases) {
    const WindowId cover = CoverWithFocus();
    x().LockModifiers(c.locks, true);
    input().Keys({"ctrl+alt+k"});
    EXPECT_TRUE(PumpUntil([&] { return InFrontWithAllSelected(); })) << c.name;
    x().LockModifiers(c.locks, false);
    EXPECT_FALSE(x().GotKey(cover, "k")) << c.name;
  }
}

TEST_F(BoxHotkey, TheKeyStillFiresAfterTheKeyboardMappingChanges) {
  ASSERT_TRUE(box().ClaimHotkey(*ParseHotkey("Ctrl+Alt+K")));
  x().MoveKeyToAnotherKeycode("k");
  CoverWithFocus();  // long enough for the box to hear of the change
  input().Keys({"ctrl+alt+k"});
  EXPECT_TRUE(PumpUntil([&] { return InFrontWithAllSelected(); }));
}

}  // namespace
}  // namespace quorvast::testing_support
