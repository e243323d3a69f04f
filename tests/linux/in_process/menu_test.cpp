// The popup menu on the real FLTK windows: how it opens, its items, what a pick
// runs, and how the picked colours show.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include "fltk/accessibility/notifier.h"
#include "fltk/popup_menu.h"
#include "fltk/screen.h"
#include "support/box_fixture.h"
#include "windows/menu_holder.h"

namespace quorvast::testing_support {
namespace {

// The menu window FLTK shows, or null.
Fl_Window* ShownMenu() {
  // FLTK keeps an open menu in the same list as the other windows; menu_window() is what tells it
  // from the box.
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    if (window->menu_window() && window->shown() && window->visible()) return window;
  }
  return nullptr;
}

// The helpers queue their script steps before the click that opens the menu, so that the steps are
// waiting when it shows.
class PopupMenu : public BoxTest {
 protected:
  // Opens the menu with a right click in the middle of the box.
  void RightClickTheBox() {
    const ScreenRect shown = BoxOnScreen();
    input().MoveTo(shown.x + shown.width / 2, shown.y + shown.height / 2);
    // Button 3 is the right one in X.
    input().Click(3);
  }

  // Picks the item `downs` steps down from the top, once the menu shows; notes
  // whether the box was disabled meanwhile.
  void PickOnceShown(LoopScript& script, int downs) {
    // With nothing highlighted at first, the first Down lands on the first item: three Downs and
    // Return pick item 3, Change Text Color.
    script.Then(
        "the menu shows", [] { return ShownMenu() != nullptr; },
        [this, downs] {
          // Read before the keys go out, because the pick closes the menu and the box is enabled
          // again afterwards.
          box_enabled_in_menu_ = box().IsTextEnabled();
          std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
          keys.push_back("Return");
          input().Keys(keys);
        });
  }

  // Opens the menu, picks an item and returns once its command has ended.
  void Pick(int downs) {
    LoopScript script;
    PickOnceShown(script, downs);
    // Taken before the click, so that results of earlier menus in the same test do not end the
    // wait. The script must also be done, since its steps are what pick the item.
    const std::size_t before = toolkit().menu_results.size();
    RightClickTheBox();
    ASSERT_TRUE(PumpUntil([&] { return script.Done() && toolkit().menu_results.size() > before; }));
  }

  // Starts as true, so a test that expects false also fails if the step that sets it never ran.
  bool box_enabled_in_menu_ = true;
};

// The steps down to each item; the menu opens with none highlighted.
constexpr int kHistoryItem = 1;
constexpr int kMoveItem = 2;
constexpr int kTextColourItem = 3;
constexpr int kBackColourItem = 4;
constexpr int kDefaultColoursItem = 5;
constexpr int kAboutItem = 6;
constexpr int kExitItem = 7;

TEST_F(PopupMenu, ShowsTheDesignsItemsInLinuxWordsInOrderWithDividers) {
  LoopScript script;
  script.Then(
      "the menu shows", [] { return ShownMenu() != nullptr; }, [&] { input().Keys({"Escape"}); });
  input().Keys({"Menu"});
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && !toolkit().menu_results.empty(); }));
  ASSERT_NE(toolkit().menu(), nullptr);
  std::vector<std::string> shown;
  for (const Fl_Menu_Item& item : toolkit().menu()->items()) {
    // Each item becomes its command number, its label and a mark for a divider below it. The label
    // "Move " ends in a blank of its own, hence the two blanks in "2 Move  ---".
    shown.push_back(std::to_string(item.argument()) + " " + item.label() +
                    ((item.flags & FL_MENU_DIVIDER) != 0 ? " ---" : ""));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1 Command History", "2 Move  ---", "3 Change Text Color...",
                                             "4 Change Background Color", "5 Use Default Colors ---",
                                             "6 About this application...", "7 Exit"}));
}

// A caption's '&' marks its access key, "&&" is an '&' (a translation's, text/catalogue.h):
// FLTK's labels mark them the same way.
TEST(PopupMenuItems, KeepTheCaptionsAccessKeys) {
  const MenuItemDesign design[] = {{1, "Salt && Pepper"}, {2, "&Verlauf"}};
  const fltk::FltkPopupMenu menu(design, fltk::kDefaultDpi);
  EXPECT_STREQ(menu.items()[0].label(), "Salt && Pepper");
  EXPECT_STREQ(menu.items()[1].label(), "&Verlauf");
}

// What the menu tells a screen reader's link, as lines.
class HeardMenu final : public fltk::NoAccessibility {
 public:
  void MenuOpened(const std::vector<std::string>& names) override {
    std::string line = "opened";
    for (const std::string& name : names) line += " [" + name + "]";
    said.push_back(line);
  }
  void MenuHighlighted(int index) override { said.push_back("highlighted " + std::to_string(index)); }
  void MenuClosed() override { said.push_back("closed"); }

  std::vector<std::string> said;
};

// FLTK keeps the highlighted item to itself: the menu tells it as each key and the
// pointer move it (Down stops at the last item), and none when the pointer leaves.
// (Keys faster than the menu draws are told where the highlight lands.)
TEST_F(PopupMenu, TellsAScreenReaderItsItemsAsSpokenAndEachHighlightedItem) {
  const MenuItemDesign design[] = {{1, "&History"}, {0, "-"}, {2, "Salt && Pepper"}, {3, "Exit"}};
  HeardMenu heard;
  fltk::FltkPopupMenu menu(design, fltk::kDefaultDpi, &box(), &heard);
  const ScreenRect shown = BoxOnScreen();
  input().MoveTo(shown.x + shown.width / 2, shown.y - 40);  // away from where the menu opens
  ScreenRect on_screen;
  struct Move {
    std::string key;  // else the pointer to `pointer_y` from the menu's top
    int pointer_y;
  };
  const Move moves[] = {{"Down", 0}, {"Down", 0}, {"Down", 0}, {"Down", 0}, {"Up", 0}, {"", 6}, {"", -30}};
  LoopScript script;
  script.Then(
      "the menu shows", [] { return ShownMenu() != nullptr; }, [&] { on_screen = x().Geometry(XidOf(*ShownMenu())); });
  std::size_t heard_before = 1;
  for (const Move& move : moves) {
    script.Then(
        "the move before heard", [&heard, &heard_before] { return heard.said.size() >= heard_before; },
        [&, move] {
          heard_before = heard.said.size() + (move.key == "Down" && heard.said.back() == "highlighted 2" ? 0 : 1);
          if (move.key.empty()) {
            input().MoveTo(on_screen.x + on_screen.width / 2, on_screen.y + move.pointer_y);
          } else {
            input().Keys({move.key});
          }
        });
  }
  script.Then(
      "the last move heard", [&] { return heard.said.size() >= heard_before; }, [&] { input().Keys({"Escape"}); });
  EXPECT_EQ(menu.Track(MenuAnchor::Box), kMenuNone);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(heard.said,
            (std::vector<std::string>{"opened [History] [Salt & Pepper] [Exit]", "highlighted 0", "highlighted 1",
                                      "highlighted 2", "highlighted 1", "highlighted 0", "highlighted -1", "closed"}));
}

TEST_F(PopupMenu, OpensAtThePointerOnARightClickAndEscapeClosesIt) {
  LoopScript script;
  ScreenRect menu_on_screen;
  // True until the step says otherwise, so the check below cannot pass without the menu having
  // shown.
  bool enabled_in_menu = true;
  script.Then(
      "the menu shows", [] { return ShownMenu() != nullptr; },
      [&] {
        // The place must be read before Escape, while the menu still has a window to ask about.
        menu_on_screen = x().Geometry(XidOf(*ShownMenu()));
        enabled_in_menu = box().IsTextEnabled();
        input().Keys({"Escape"});
      });
  RightClickTheBox();
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && !toolkit().menu_results.empty(); }));
  // Closing without a pick is still noted as a result, which is what the wait above relies on.
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{kMenuNone});
  EXPECT_FALSE(enabled_in_menu) << "the box is disabled while the menu is open";
  EXPECT_TRUE(box().IsTextEnabled());
  EXPECT_EQ(Fl::focus(), &box().text1()) << "the focus is back in the box";
  const ScreenRect shown = BoxOnScreen();
  // The menu's top left corner is exactly at the pointer, which the right click put in the middle
  // of the box.
  EXPECT_EQ(menu_on_screen.x, shown.x + shown.width / 2);
  EXPECT_EQ(menu_on_screen.y, shown.y + shown.height / 2);
  Type("x");
  EXPECT_EQ(box().Text(), "x") << "the right click selected or pasted nothing";
}

class OtherButton : public PopupMenu, public testing::WithParamInterface<int> {};

TEST_P(OtherButton, OpensNoMenu) {
  const ScreenRect shown = BoxOnScreen();
  input().MoveTo(shown.x + shown.width / 2, shown.y + shown.height / 2);
  input().Click(GetParam());
  Type("x");  // would go to the menu, were one open
  EXPECT_TRUE(toolkit().menu_results.empty());
  EXPECT_EQ(box().Text(), "x");
}

// Buttons 1 and 2 are the left and middle ones in X.
INSTANTIATE_TEST_SUITE_P(LeftAndMiddle, OtherButton, testing::Values(1, 2));

class MenuKey : public PopupMenu, public testing::WithParamInterface<const char*> {};

TEST_P(MenuKey, OpensTheMenuBelowTheBox) {
  LoopScript script;
  ScreenRect menu_on_screen;
  script.Then(
      "the menu shows", [] { return ShownMenu() != nullptr; },
      [&] {
        menu_on_screen = x().Geometry(XidOf(*ShownMenu()));
        input().Keys({"Escape"});
      });
  input().Keys({GetParam()});
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && !toolkit().menu_results.empty(); }));
  const ScreenRect shown = BoxOnScreen();
  // Opened by a key, the menu ignores the pointer: it lines up with the box's left edge and starts
  // where the text field ends.
  EXPECT_EQ(menu_on_screen.x, shown.x);
  EXPECT_EQ(menu_on_screen.y, shown.y + box().text1().h());
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{kMenuNone});
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKey, testing::Values("Menu", "shift+F10"));

TEST_F(PopupMenu, MoveLetsTheBoxFollowThePointerUntilAClick) {
  Pick(kMoveItem);
  const ScreenRect before = BoxOnScreen();
  const ScreenRect pointer{before.x + before.width / 2, before.y + before.height / 2, 0, 0};
  input().MoveTo(pointer.x + 60, pointer.y + 40);
  EXPECT_TRUE(PumpUntil([&] {
    const ScreenRect now = BoxOnScreen();
    return now.x == before.x + 60 && now.y == before.y + 40;
  })) << BoxOnScreen();
  input().Click(1);  // ends the move
  // The box has let the pointer go when it gets a right click again.
  LoopScript script;
  script.Then(
      "the menu shows", [] { return ShownMenu() != nullptr; }, [&] { input().Keys({"Escape"}); });
  input().Click(3);
  EXPECT_TRUE(PumpUntil([&] { return script.Done() && toolkit().menu_results.size() == 2; }));
  EXPECT_EQ(BoxOnScreen().x, before.x + 60);
}

// Picking an item with the keys runs its command (what each command does is in
// tests/shared/menu_commands_test.cpp).
struct ItemCase {
  const char* name;
  // The number of Down presses, one of the item constants above.
  int downs;
  int command;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class PickedItem : public PopupMenu, public testing::WithParamInterface<ItemCase> {};

TEST_P(PickedItem, RunsItsCommandWithTheBoxDisabledMeanwhile) {
  // Set before the pick, because some of these commands open a dialog, and a real one would wait
  // for an answer.
  toolkit().ScriptDialogs();  // a message is noted, a chooser cancels
  Pick(GetParam().downs);
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{GetParam().command});
  EXPECT_FALSE(box_enabled_in_menu_);
  EXPECT_TRUE(box().IsTextEnabled());
}

// Move is left out: it leaves the window manager holding the pointer, and has its own test above.
INSTANTIATE_TEST_SUITE_P(
    Items, PickedItem,
    testing::Values(ItemCase{"History", kHistoryItem, kMnuHist}, ItemCase{"TextColour", kTextColourItem, kChgTxtColor},
                    ItemCase{"BackgroundColour", kBackColourItem, kChgBkgColro},
                    ItemCase{"DefaultColours", kDefaultColoursItem, kMnudefaultclr},
                    ItemCase{"About", kAboutItem, kMnuAbout}, ItemCase{"Exit", kExitItem, kMnuExit}),
    [](const testing::TestParamInfo<ItemCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(PopupMenu, PickedColoursShowInTheBox) {
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  // Used up in order, one for each background pick. A Colour has red in its lowest byte, while the
  // colour read back has it in the highest, so 0x0000FF shows as 0xFF0000. White is the same both
  // ways and could not reveal a swap.
  dialogs.chooser_answers = {Colour{0xFFFFFF}, Colour{0x0000FF}};
  Pick(kBackColourItem);
  EXPECT_TRUE(PumpUntil([&] { return BackgroundShown() == 0xFFFFFF; }));
  Pick(kBackColourItem);
  ASSERT_TRUE(PumpUntil([&] { return BackgroundShown() == 0xFF0000; }));
  Pick(kDefaultColoursItem);
  // Checks only that the red is gone, not which colour replaces it.
  EXPECT_TRUE(PumpUntil([&] { return BackgroundShown() != 0xFF0000; }));
}

}  // namespace
}  // namespace quorvast::testing_support
