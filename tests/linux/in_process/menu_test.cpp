// The popup menu on the real FLTK windows: how it opens, its items, and the
// commands that need no colour.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <algorithm>

#include "platform/fltk/popup_menu.h"
#include "platform/fltk/screen.h"
#include "support/box_fixture.h"
#include "windows/menu_holder.h"

namespace quorvast::testing_support {
namespace {

// The menu window FLTK shows, or null.
Fl_Window* ShownMenu() {
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    if (window->menu_window() && window->shown() && window->visible()) return window;
  }
  return nullptr;
}

bool HasLine(const std::filesystem::path& file, const std::string& line) {
  const auto lines = FileLines(file);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool HasLineStarting(const std::filesystem::path& file, const std::string& start) {
  const auto lines = FileLines(file);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
}

class PopupMenu : public BoxTest {
 protected:
  // Opens the menu with a right click in the middle of the box.
  void RightClickTheBox() {
    const ScreenRect shown = BoxOnScreen();
    input().MoveTo(shown.x + shown.width / 2, shown.y + shown.height / 2);
    input().Click(3);
  }

  // Picks the item `downs` steps down from the top, once the menu shows; notes
  // whether the box was disabled meanwhile.
  void PickOnceShown(LoopScript& script, int downs) {
    script.Then(
        "the menu shows", [] { return ShownMenu() != nullptr; },
        [this, downs] {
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
    const std::size_t before = toolkit().menu_results.size();
    RightClickTheBox();
    ASSERT_TRUE(PumpUntil([&] { return script.Done() && toolkit().menu_results.size() > before; }));
  }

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

TEST(PopupMenuItems, AreTheDesignsInOrderWithDividers) {
  const fltk::FltkPopupMenu menu(kMainMenu, fltk::kDefaultDpi);
  std::vector<std::string> shown;
  for (const Fl_Menu_Item& item : menu.items()) {
    shown.push_back(std::to_string(item.argument()) + " " + item.label() +
                    ((item.flags & FL_MENU_DIVIDER) != 0 ? " ---" : ""));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1 Command History", "2 Move  ---", "3 Change Text Color...",
                                             "4 Change Background Color", "5 Use Windows' Default Colors ---",
                                             "6 About this application...", "7 Exit"}));
}

TEST(PopupMenuItems, ShowAnAmpersandAsItStands) {
  const MenuItemDesign design[] = {{1, "Salt & Pepper"}};
  const fltk::FltkPopupMenu menu(design, fltk::kDefaultDpi);
  EXPECT_STREQ(menu.items().front().label(), "Salt && Pepper");
}

TEST_F(PopupMenu, OpensAtThePointerOnARightClickAndEscapeClosesIt) {
  LoopScript script;
  ScreenRect menu_on_screen;
  bool enabled_in_menu = true;
  script.Then(
      "the menu shows", [] { return ShownMenu() != nullptr; },
      [&] {
        menu_on_screen = x().Geometry(XidOf(*ShownMenu()));
        enabled_in_menu = box().IsTextEnabled();
        input().Keys({"Escape"});
      });
  RightClickTheBox();
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && !toolkit().menu_results.empty(); }));
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{kMenuNone});
  EXPECT_FALSE(enabled_in_menu) << "the box is disabled while the menu is open";
  EXPECT_TRUE(box().IsTextEnabled());
  EXPECT_EQ(Fl::focus(), &box().text1()) << "the focus is back in the box";
  const ScreenRect shown = BoxOnScreen();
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
  EXPECT_EQ(menu_on_screen.x, shown.x);
  EXPECT_EQ(menu_on_screen.y, shown.y + box().text1().h());
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{kMenuNone});
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKey, testing::Values("Menu", "shift+F10"));

TEST_F(PopupMenu, CommandHistoryShowsTheEmptyHistoryWindow) {
  Pick(kHistoryItem);
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{kMnuHist});
  EXPECT_FALSE(box_enabled_in_menu_);
  ASSERT_NE(cmdline().history().view(), nullptr);
  EXPECT_EQ(cmdline().history().view()->Count(), 0);
  EXPECT_TRUE(PumpUntil([&] {
    const auto windows = x().ViewableWindowsOfClass("quorvast");
    return std::find(windows.begin(), windows.end(), x().ActiveWindow()) != windows.end() &&
           x().ActiveWindow() != BoxXid();
  })) << "the history window is shown and active";
}

TEST_F(PopupMenu, AboutShowsTheAboutText) {
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  Pick(kAboutItem);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.front().text, kAboutText);
  EXPECT_TRUE(box().IsTextEnabled());
}

TEST_F(PopupMenu, ExitClosesTheBoxAfterSavingItsPosition) {
  Pick(kExitItem);
  EXPECT_EQ(toolkit().end_requests, 1);
  EXPECT_TRUE(HasLineStarting(settings_file(), "top="));
  EXPECT_TRUE(HasLineStarting(settings_file(), "left="));
}

TEST_F(PopupMenu, MoveLetsTheWindowManagerMoveTheBoxWithThePointer) {
  Pick(kMoveItem);
  const ScreenRect before = BoxOnScreen();
  const ScreenRect pointer{before.x + before.width / 2, before.y + before.height / 2, 0, 0};
  input().MoveTo(pointer.x + 60, pointer.y + 40);
  EXPECT_TRUE(PumpUntil([&] {
    const ScreenRect now = BoxOnScreen();
    return now.x == before.x + 60 && now.y == before.y + 40;
  })) << BoxOnScreen();
  input().Click(1);  // ends the move
  // The window manager has let the pointer go when the box gets a right click again.
  LoopScript script;
  script.Then(
      "the menu shows", [] { return ShownMenu() != nullptr; }, [&] { input().Keys({"Escape"}); });
  input().Click(3);
  EXPECT_TRUE(PumpUntil([&] { return script.Done() && toolkit().menu_results.size() == 2; }));
  EXPECT_EQ(BoxOnScreen().x, before.x + 60);
}

TEST_F(PopupMenu, TextColourIsPickedShownAndStored) {
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  dialogs.chooser_answers = {Colour{0x0000FF}, std::nullopt};
  Pick(kTextColourItem);
  EXPECT_EQ(cmdline().fore_colour(), 0x0000FFu);
  EXPECT_TRUE(HasLine(settings_file(), "fcolor=255")) << "written at once";
  // The chooser opens on the colour picked last, for either command; a cancel
  // changes nothing.
  Pick(kBackColourItem);
  EXPECT_EQ(dialogs.chooser_openings, (std::vector<Colour>{0x000000, 0x0000FF}));
  EXPECT_EQ(cmdline().back_colour(), kWindowColour);
  EXPECT_FALSE(HasLineStarting(settings_file(), "bcolor"));
}

TEST_F(PopupMenu, BackgroundColourIsPickedShownAndStored) {
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  dialogs.chooser_answers = {Colour{0xFFFFFF}};
  Pick(kBackColourItem);
  EXPECT_TRUE(PumpUntil([&] { return BackgroundShown() == 0xFFFFFF; }));
  EXPECT_TRUE(HasLine(settings_file(), "bcolor=16777215"));
}

TEST_F(PopupMenu, DefaultColoursReturnToTheSystemColoursAndEmptyTheKeys) {
  ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
  dialogs.chooser_answers = {Colour{0x0000FF}};
  Pick(kBackColourItem);
  ASSERT_TRUE(PumpUntil([&] { return BackgroundShown() == 0xFF0000; }));
  Pick(kDefaultColoursItem);
  EXPECT_EQ(cmdline().fore_colour(), kWindowTextColour);
  EXPECT_EQ(cmdline().back_colour(), kWindowColour);
  EXPECT_TRUE(HasLine(settings_file(), "fcolor="));
  EXPECT_TRUE(HasLine(settings_file(), "bcolor="));
  EXPECT_TRUE(PumpUntil([&] { return BackgroundShown() != 0xFF0000; }));
}

}  // namespace
}  // namespace quorvast::testing_support
