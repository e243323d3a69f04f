/*
 * Shows the popup menu and carries out the picked command on the box, the history window, the
 * dialogs or the settings. ShowMenu passes the picked id to RunCommand, which chooses the method.
 * Colour commands change the box first and write the settings after it.
 */
#include "windows/menu_holder.h"

#include "settings/number_text.h"
#include "settings/settings.h"
#include "windows/cmdline.h"
#include "windows/translated_texts.h"

namespace quorvast {

MenuHolder::MenuHolder(PopupMenuViews& menus, Dialogs& dialogs, const EditionTexts& texts, CmdLine& cmdline,
                       Settings& settings)
    : menus_(menus), dialogs_(dialogs), texts_(texts), cmdline_(cmdline), settings_(settings) {}

void MenuHolder::ShowMenu(MenuAnchor anchor) {
  // Made once and reused. The toolkit may return null, as it does before there is a box; then no
  // menu is shown and the next call tries again.
  if (!view_) view_ = menus_.CreateMenuHolder(TranslatedMenu(texts_));
  if (view_) RunCommand(view_->Track(anchor));
}

void MenuHolder::RunCommand(int command) {
  switch (command) {
    case kMnuHist: return ShowHistory();
    case kMnuMove: return MoveBox();
    case kChgTxtColor: return ChangeTextColour();
    case kChgBkgColro: return ChangeBackgroundColour();
    case kMnudefaultclr: return UseDefaultColours();
    case kMnuAbout: return ShowAbout();
    case kMnuExit: return ExitProgram();
    // A dismissed menu (kMenuNone) ends here, as does an unknown id.
    default: return;
  }
}

void MenuHolder::ShowHistory() { cmdline_.history().Show(); }

void MenuHolder::MoveBox() { cmdline_.view().BeginMouseMove(); }

void MenuHolder::ChangeTextColour() { PickColour(ColourTarget::Fore, "fcolor"); }

void MenuHolder::ChangeBackgroundColour() { PickColour(ColourTarget::Back, "bcolor"); }

void MenuHolder::UseDefaultColours() {
  cmdline_.SetForeColour(kWindowTextColour);
  cmdline_.SetBackColour(kWindowColour);
  // Lives to the end of the method, so it spans both writes.
  const Settings::HeldPlace both_to_one_file(settings_);
  settings_.WriteSetting("fcolor", "");
  settings_.WriteSetting("bcolor", "");
}

void MenuHolder::ShowAbout() { dialogs_.ShowMessage(AboutText(texts_.catalogue)); }

void MenuHolder::ExitProgram() { cmdline_.RequestClose(); }

void MenuHolder::PickColour(ColourTarget target, std::string_view key) {
  const auto picked = dialogs_.ChooseColour(chooser_colour_);
  // A cancel, an invalid colour or a system colour leaves chooser, box and settings alone.
  if (!picked || !IsValidColour(*picked) || IsSystemColour(*picked)) return;
  // Shared by both targets: after 255 is picked for the text, the chooser for the background opens
  // with 255 too.
  chooser_colour_ = *picked;
  if (target == ColourTarget::Fore) {
    cmdline_.SetForeColour(chooser_colour_);
  } else {
    cmdline_.SetBackColour(chooser_colour_);
  }
  settings_.WriteSetting(key, IntegerToText(chooser_colour_));
}

}  // namespace quorvast
