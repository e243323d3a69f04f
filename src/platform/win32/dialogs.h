// The system's message box and colour dialog.
#pragma once

#include <windows.h>

#include <array>

#include "platform/toolkit.h"

namespace quorvast::win32 {

class SystemDialogs final : public Dialogs {
 public:
  SystemDialogs();
  void ShowMessage(const CmdLineView* owner, std::string_view text) override;
  std::optional<Colour> ChooseColour(const CmdLineView& owner, Colour initial) override;
  const std::array<COLORREF, 16>& custom_colours() const { return custom_colours_; }

 private:
  // The user's custom colours, written in place by the dialog and kept for the run.
  std::array<COLORREF, 16> custom_colours_;
};

}  // namespace quorvast::win32
