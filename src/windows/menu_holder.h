// The never-shown owner of the box's popup menu and of its colour chooser.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/popup_menu_view.h"
#include "values/colour.h"
#include "values/edition_texts.h"
#include "version.h"

namespace quorvast {

class CmdLine;
class Settings;

enum MenuCommand : int {
  kMenuNone = 0,  // the menu was dismissed
  kMnuHist = 1,
  kMnuMove,
  kChgTxtColor,
  kChgBkgColro,
  kMnudefaultclr,
  kMnuAbout,
  kMnuExit,
};

// The menu "main" in an edition's words, in order; id 0 is a separator.
constexpr std::array<MenuItemDesign, 9> MainMenu(const EditionTexts& texts) {
  return {{
      {kMnuHist, Translatable("Command History")},
      {kMnuMove, Translatable("Move ")},
      {0, "-"},
      {kChgTxtColor, Translatable("Change Text Color...")},
      {kChgBkgColro, Translatable("Change Background Color")},
      {kMnudefaultclr, texts.default_colours_item},
      {0, "-"},
      {kMnuAbout, Translatable("About this application...")},
      {kMnuExit, Translatable("Exit")},
  }};
}

inline constexpr std::string_view kAboutText =
    "Quorvast\r\nVersion " QUORVAST_VERSION "\r\nA one-line run box for the desktop.";

class MenuHolder {
 public:
  // The menu is made by `menus` in the words of `texts`; the colour chooser and the
  // About box are `dialogs`'.
  MenuHolder(PopupMenuViews& menus, Dialogs& dialogs, const EditionTexts& texts, CmdLine& cmdline, Settings& settings);
  MenuHolder(const MenuHolder&) = delete;
  MenuHolder& operator=(const MenuHolder&) = delete;

  // Shows the menu, creating the holder first if needed, and runs the picked
  // command to its end before returning.
  void ShowMenu(MenuAnchor anchor);
  void RunCommand(int command);

  // The chooser's current colour: black at first, then the last colour picked.
  Colour chooser_colour() const { return chooser_colour_; }
  // The holder with its menu, or null until the menu is first shown.
  PopupMenuView* view() { return view_.get(); }

 private:
  void ShowHistory();
  void MoveBox();
  void ChangeTextColour();
  void ChangeBackgroundColour();
  void UseDefaultColours();
  void ShowAbout();
  void ExitProgram();

  enum class ColourTarget { Fore, Back };
  // Picks a colour for `target` and stores it under `key`; a cancel changes nothing.
  void PickColour(ColourTarget target, std::string_view key);

  PopupMenuViews& menus_;
  Dialogs& dialogs_;
  const EditionTexts& texts_;
  CmdLine& cmdline_;
  Settings& settings_;
  Colour chooser_colour_ = 0;
  std::unique_ptr<PopupMenuView> view_;
};

}  // namespace quorvast
