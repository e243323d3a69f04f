// The modal dialogs: one seam, so that tests can script them. Text is UTF-8.
#pragma once

#include <optional>
#include <string_view>

#include "values/colour.h"

namespace quorvast {

// Both are modal to the box once there is one, and give it the focus back when they
// close.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal message box with only an OK button and no icon, titled with the
  // application title. Returns when it is dismissed.
  virtual void ShowMessage(std::string_view text) = 0;
  // The system's colour chooser, modal, opened with `initial` selected and the
  // custom colours shown; the custom colours the user defines are kept for the run.
  // Nothing when the user cancels or the dialog fails.
  virtual std::optional<Colour> ChooseColour(Colour initial) = 0;
};

}  // namespace quorvast
