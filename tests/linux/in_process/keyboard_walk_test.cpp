// Every command of the menu and every dialog with the keyboard alone, on the real
// FLTK windows and the real dialogs, with real key presses: the menu key and
// Shift+F10 open the menu, arrows and Enter pick, the History window recalls with
// Enter and closes with Escape, the colour chooser is answered with Enter and
// cancelled with Escape, the About box closes with Enter. (Move makes the box follow
// the pointer until a click: tests/linux/in_process/menu_test.cpp.)
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "support/box_fixture.h"
#include "windows/menu_holder.h"

namespace quorvast::testing_support {
namespace {

// The shown modal window titled `title`, or null.
const Fl_Window* ShownModal(std::string_view title) {
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    if (window->shown() && window->modal() && window->label() && title == window->label()) return window;
  }
  return nullptr;
}

class KeyboardWalk : public BoxTest {
 protected:
  // Opens the menu with `key`, picks the item `downs` steps down with the arrows and
  // Enter, and answers the dialog titled `dialog` (if any) with `answer`; returns once
  // the command has ended.
  void Pick(const std::string& key, int downs, std::string_view dialog = {}, const std::string& answer = {}) {
    LoopScript script;
    script.Then(
        "the menu shows", [] { return Fl::grab() != nullptr; },
        [this, downs] {
          std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
          keys.push_back("Return");
          input().Keys(keys);
        });
    if (!dialog.empty()) {
      script.Then(
          std::string(dialog) + " shows",
          [this, dialog] {
            const Fl_Window* window = ShownModal(dialog);
            return window && x().ActiveWindow() == XidOf(*window);
          },
          [this, answer] { input().Keys({answer}); });
    }
    const std::size_t before = toolkit().menu_results.size();
    input().Keys({key});
    ASSERT_TRUE(PumpUntil([&] { return script.Done() && toolkit().menu_results.size() > before; }));
  }

  bool BoxHasTheKeyboard() { return x().ActiveWindow() == BoxXid() && x().KeyboardFocus() == BoxXid(); }

  // Presses `keys` and waits until the windows have read them.
  void Press(const std::vector<std::string>& keys) {
    const KeyReleases releases;
    input().Keys(keys);
    ASSERT_TRUE(PumpUntil([&] { return releases.count() >= static_cast<int>(keys.size()); }));
  }
};

TEST_F(KeyboardWalk, EveryCommandAndDialogWithKeysAlone) {
  RunLine("recorder one");
  ASSERT_TRUE(records().WaitForCount(1));

  // Command History: Down selects the line, Enter recalls it, Escape closes the window.
  Pick("Menu", 1);
  ASSERT_NE(cmdline().history().view(), nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    const WindowId active = x().ActiveWindow();
    return active != BoxXid() && active == x().KeyboardFocus() && active != 0;
  })) << "the history window has the keyboard";
  Press({"Down", "Return"});
  EXPECT_TRUE(PumpUntil([&] { return box().Text() == "recorder one"; })) << "Down reaches the one line";
  EXPECT_NE(cmdline().history().view(), nullptr) << "the history stays open";
  Press({"Escape"});
  EXPECT_TRUE(PumpUntil([&] { return cmdline().history().view() == nullptr; })) << "Escape closes it";
  ASSERT_TRUE(PumpUntil([&] { return BoxHasTheKeyboard(); }));

  // The colour commands: Enter takes the chooser's colour, Escape cancels.
  Pick("shift+F10", 3, "Color", "Return");
  EXPECT_EQ(settings().ReadSetting("fcolor").text, "0") << "the chooser opens on black";
  ASSERT_TRUE(PumpUntil([&] { return BoxHasTheKeyboard(); }));
  Pick("Menu", 4, "Color", "Escape");
  EXPECT_EQ(settings().ReadSetting("bcolor").text, "") << "a cancel writes nothing";
  ASSERT_TRUE(PumpUntil([&] { return BoxHasTheKeyboard(); }));
  Pick("Menu", 5);
  EXPECT_EQ(settings().ReadSetting("fcolor").text, "") << "the default colours";

  // About: Enter closes it.
  Pick("shift+F10", 6, kApplicationTitle, "Return");
  ASSERT_TRUE(PumpUntil([&] { return BoxHasTheKeyboard(); }));

  // Exit, the last item: the close comes once the menu's command has returned.
  Pick("Menu", 7);
  EXPECT_EQ(toolkit().menu_results,
            (std::vector<int>{kMnuHist, kChgTxtColor, kChgBkgColro, kMnudefaultclr, kMnuAbout, kMnuExit}));
  EXPECT_TRUE(PumpUntil([&] { return toolkit().end_requests > 0; }));
  EXPECT_EQ(toolkit().end_requests, 1);
}

}  // namespace
}  // namespace quorvast::testing_support
