// The main window on FLTK: a borderless strip holding the one-line box.
#pragma once

#include <memory>

#include "fltk/accessibility/notifier.h"
#include "fltk/match_list_window.h"
#include "platform/cmdline_view.h"

class Fl_Input;
class Fl_Window;

namespace quorvast::fltk {

class RegisteredHotkey;

class FltkCmdLine final : public CmdLineView {
 public:
  // Created hidden at the design position and size, converted at `dpi`; tells
  // `accessibility` of itself and its completion list, whose words are in the
  // language of `catalogue` (null: English).
  FltkCmdLine(CmdLineEvents& events, int dpi, const Catalogue* catalogue, AccessibilityNotifier& accessibility);
  FltkCmdLine(const FltkCmdLine&) = delete;
  FltkCmdLine& operator=(const FltkCmdLine&) = delete;
  ~FltkCmdLine() override;

  std::string Text() const override;
  void SetText(std::string_view text) override;
  void SetTextEnabled(bool enabled) override;
  bool IsTextEnabled() const override;
  void SetTextColours(Colour fore, Colour back) override;
  TwipPoint Position() const override;
  void MoveTo(TwipPoint top_left) override;
  TwipSize Size() const override;
  // Shows the window without a taskbar or pager entry, and asks for the focus.
  void Show() override;
  // With a button held, through the window manager's own move when one understands
  // it, which ends the move at the button's release. Else the window follows the
  // pointer itself until a click (the release when a button is held), Enter, or
  // Escape, which puts it back. Either way the call returns at once.
  void BeginMouseMove() override;
  // A passive grab on the root window (see RegisteredHotkey). A key that another
  // program holds is said once on standard error, with where to read how to bind one.
  bool ClaimHotkey(const Hotkey& key) override;
  // At the next turn of FLTK's loop, by a timeout of no delay.
  void RequestClose() override;
  void SetTextCaretAtEnd(std::string_view text) override;
  void ShowMatches(const std::vector<std::string>& entries, int selected) override;
  void ShowMatchKinds(const std::vector<MatchKind>& kinds) override;
  void ShowMatchIcons(const std::vector<std::string>& icons) override;

  // Raises the window and puts the keyboard focus in the box; nothing while hidden.
  // `user_time`: the X server time of the user's action that asked for it, 0 when
  // not known.
  void Activate(unsigned long user_time = 0);

  const Fl_Window& window() const;
  const Fl_Input& text1() const;
  const FltkMatchList& match_list() const { return *match_list_; }

 private:
  class Window;
  class TextBox;

  static void OnCloseRequested(void* data);

  CmdLineEvents& events_;
  AccessibilityNotifier& accessibility_;
  int dpi_;
  std::unique_ptr<Window> window_;
  TextBox* text1_;  // a child of window_
  std::unique_ptr<RegisteredHotkey> hotkey_;
  std::unique_ptr<FltkMatchList> match_list_;
};

}  // namespace quorvast::fltk
