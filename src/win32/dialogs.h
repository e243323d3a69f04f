// The system's message box and colour dialog.
#pragma once

#include <windows.h>

#include <array>

#include "platform/dialogs.h"
#include "win32/system_library.h"

namespace quorvast::win32 {

class SystemDialogs final : public Dialogs {
 public:
  SystemDialogs();
  // The window the dialogs are modal to; none until the box exists.
  void set_owner(HWND owner) { owner_ = owner; }
  void ShowMessage(std::string_view text) override;
  std::optional<Colour> ChooseColour(Colour initial) override;
  const std::array<COLORREF, 16>& custom_colours() const { return custom_colours_; }

 private:
  HWND owner_ = nullptr;
  SystemLibrary comdlg32_{L"comdlg32.dll"};  // the colour dialog's, loaded when it first opens
  // The user's custom colours, written in place by the dialog and kept for the run.
  std::array<COLORREF, 16> custom_colours_;
};

}  // namespace quorvast::win32
