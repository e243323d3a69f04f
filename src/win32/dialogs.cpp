#include "win32/dialogs.h"

#include <commdlg.h>

#include "values/design.h"
#include "win32/text.h"

namespace quorvast::win32 {

SystemDialogs::SystemDialogs() { custom_colours_.fill(RGB(255, 255, 255)); }

void SystemDialogs::ShowMessage(std::string_view text) {
  MessageBoxW(owner_, Widen(text).c_str(), Widen(kApplicationTitle).c_str(), MB_OK);
}

std::optional<Colour> SystemDialogs::ChooseColour(Colour initial) {
  CHOOSECOLORW chooser{};
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = owner_;
  chooser.rgbResult = static_cast<COLORREF>(initial);
  chooser.lpCustColors = custom_colours_.data();
  chooser.Flags = CC_RGBINIT | CC_FULLOPEN;
  const auto choose_color = comdlg32_.Find<decltype(&ChooseColorW)>("ChooseColorW");
  if (choose_color == nullptr || !choose_color(&chooser)) return std::nullopt;  // cancelled, or the dialog failed
  return static_cast<Colour>(chooser.rgbResult & 0xFFFFFFu);
}

}  // namespace quorvast::win32
