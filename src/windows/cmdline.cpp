#include "windows/cmdline.h"

#include <utility>

namespace quorvast {

CmdLine::CmdLine(Toolkit& toolkit, Settings& settings, CloseStep close_step)
    : toolkit_(toolkit),
      close_step_(std::move(close_step)),
      history_(toolkit, *this),
      menu_holder_(toolkit, *this, settings),
      view_(toolkit.CreateCmdLine(*this)) {}

void CmdLine::SetForeColour(Colour colour) {
  if (!IsValidColour(colour)) return;
  fore_ = colour;
  view_->SetTextColours(fore_, back_);
}

void CmdLine::SetBackColour(Colour colour) {
  if (!IsValidColour(colour)) return;
  back_ = colour;
  view_->SetTextColours(fore_, back_);
}

void CmdLine::Close() {
  if (close_step_) close_step_(*this);
  toolkit_.EndProcess();
}

void CmdLine::OnRun(const std::string& text) {
  RunLine(text, *this, toolkit_.shell(), toolkit_.edition_texts().not_found_message);
}

void CmdLine::OnRunElevated(const std::string& text) {
  RunLineElevated(text, *this, toolkit_.shell(), toolkit_.edition_texts().not_found_message);
}

void CmdLine::ShowMessage(std::string_view text) { toolkit_.dialogs().ShowMessage(text); }

void CmdLine::Record(std::string_view line) { history_.AddToHistory(line); }

void CmdLine::ClearText() { view_->SetText(""); }

void CmdLine::OnMouseDown(MouseButton button) {
  if (button == MouseButton::Right) OpenMenu(MenuAnchor::Mouse);
}

void CmdLine::OnMenuKey() { OpenMenu(MenuAnchor::Box); }

void CmdLine::OnCloseRequest() { Close(); }

void CmdLine::OnSessionEnd() { Close(); }

void CmdLine::OpenMenu(MenuAnchor anchor) {
  view_->SetTextEnabled(false);
  menu_holder_.ShowMenu(anchor);
  view_->SetTextEnabled(true);
}

}  // namespace quorvast
