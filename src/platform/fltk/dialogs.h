// The modal dialogs on FLTK: the message box and the colour chooser.
#pragma once

#include <functional>

#include "platform/toolkit.h"

namespace quorvast::fltk {

class FltkDialogs final : public Dialogs {
 public:
  // `return_focus` runs as each dialog closes, to put the keyboard focus back in the
  // box: where no window manager runs nobody else does, and openbox may keep it.
  FltkDialogs(int dpi, std::function<void()> return_focus);

  // A window titled with the application title that holds the text, wrapped, and an
  // OK button, centred on the owner's box (on the primary monitor without one).
  // Enter, Escape and the close box dismiss it as OK does. Carriage returns before
  // line feeds are dropped; every other character shows as it stands.
  void ShowMessage(const CmdLineView* owner, std::string_view text) override;
  // FLTK's colour chooser, opened on `initial` (a system colour as it shows now).
  // FLTK's chooser has no custom colours to keep.
  std::optional<Colour> ChooseColour(const CmdLineView& owner, Colour initial) override;

 private:
  int dpi_;
  std::function<void()> return_focus_;
};

}  // namespace quorvast::fltk
