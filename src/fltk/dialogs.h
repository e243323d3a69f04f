// The modal dialogs on FLTK: the message box and the colour chooser.
#pragma once

#include "platform/dialogs.h"
#include "text/catalogue.h"

namespace quorvast::fltk {

class AccessibilityNotifier;
class FltkCmdLine;

class FltkDialogs final : public Dialogs {
 public:
  // Their words (the OK button, the colour chooser's) in the language of `catalogue`.
  FltkDialogs(int dpi, const Catalogue* catalogue);

  // The box the dialogs are modal to, none until it exists. Each dialog gives it the
  // keyboard focus back as it closes: where no window manager runs nobody else does,
  // and openbox may keep it.
  void set_box(FltkCmdLine* box) { box_ = box; }
  // The screen reader's link, told of each dialog while it runs; none until set.
  void set_accessibility(AccessibilityNotifier* accessibility) { accessibility_ = accessibility; }

  // A window titled with the application title that holds the text, wrapped, and an
  // OK button (as wide as its word needs), centred on the box (on the primary monitor without one). Enter, Escape
  // and the close box dismiss it as OK does. Carriage returns before line feeds are
  // dropped; every other character shows as it stands.
  void ShowMessage(std::string_view text) override;
  // FLTK's colour chooser, opened on `initial` (a system colour as it shows now).
  // FLTK's chooser has no custom colours to keep.
  std::optional<Colour> ChooseColour(Colour initial) override;

 private:
  int dpi_;
  const Catalogue* catalogue_;
  FltkCmdLine* box_ = nullptr;
  AccessibilityNotifier* accessibility_ = nullptr;
};

}  // namespace quorvast::fltk
