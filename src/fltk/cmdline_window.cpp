#include "fltk/cmdline_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Select_Browser.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <optional>
#include <string>

#include "fltk/colours.h"
#include "fltk/event_wait.h"
#include "fltk/registered_hotkey.h"
#include "fltk/screen.h"
#include "fltk/x11_desktop.h"
#include "text/word.h"
#include "values/design.h"

namespace quorvast::fltk {
namespace {

std::optional<MouseButton> ButtonOf(int fltk_button) {
  switch (fltk_button) {
    case FL_LEFT_MOUSE: return MouseButton::Left;
    case FL_MIDDLE_MOUSE: return MouseButton::Middle;
    case FL_RIGHT_MOUSE: return MouseButton::Right;
    default: return std::nullopt;
  }
}

bool IsMenuKey() {
  const int key = Fl::event_key();
  return key == FL_Menu || (key == FL_F + 10 && Fl::event_shift() != 0);
}

bool IsEnterKey() {
  const int key = Fl::event_key();
  return key == FL_Enter || key == FL_KP_Enter;
}

bool IsElevatedRunKey() { return IsEnterKey() && Fl::event_ctrl() != 0 && Fl::event_shift() != 0; }

// Ctrl+Enter, without Shift or Alt.
bool IsTerminalRunKey() {
  return IsEnterKey() && Fl::event_ctrl() != 0 && Fl::event_shift() == 0 && Fl::event_alt() == 0;
}

// Ctrl without Alt: Ctrl+Alt is AltGr on some keyboards.
bool IsWordDeleteKey() { return Fl::event_key() == FL_BackSpace && Fl::event_ctrl() != 0 && Fl::event_alt() == 0; }

// The keys of recall and of the completion list, without modifiers but Shift+Delete;
// Right counts only at the end of the text.
std::optional<ListKey> ListKeyOf(const Fl_Input& box) {
  const int modifiers = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
  if (Fl::event_key() == FL_Delete && modifiers == FL_SHIFT) return ListKey::Remove;
  if (modifiers != 0) return std::nullopt;
  switch (Fl::event_key()) {
    case FL_Up: return ListKey::Up;
    case FL_Down: return ListKey::Down;
    case FL_Tab: return ListKey::Tab;
    case FL_Escape: return ListKey::Escape;
    case FL_Right:
      if (box.position() == box.size() && box.mark() == box.position()) return ListKey::RightAtEnd;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Events that a disabled box still takes: none of the user's.
bool ReachesADisabledBox(int event) {
  return event == FL_UNFOCUS || event == FL_SHOW || event == FL_HIDE || event == FL_ACTIVATE || event == FL_DEACTIVATE;
}

}  // namespace

// The box: Enter is the default button, a press reports its button, the menu keys
// ask for the menu. Disabled, it takes no input but keeps its colours (FLTK's own
// deactivation would grey them).
class FltkCmdLine::TextBox final : public Fl_Input {
 public:
  TextBox(int x, int y, int width, int height, CmdLineEvents& events, AccessibilityNotifier& accessibility)
      : Fl_Input(x, y, width, height), events_(events), accessibility_(accessibility) {
    when(FL_WHEN_CHANGED);
    callback(OnEdited, this);
  }

  bool enabled() const { return enabled_; }
  void draw() override {
    Fl_Input::draw();
    if (drawn_once_) return;
    drawn_once_ = true;
    events_.OnFirstPainted();
  }
  void SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && Fl::focus() == this) Fl::focus(nullptr);
  }

  // A screen reader hears of each key first, and of what it changed after.
  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_KEYUP) && enabled_ && accessibility_.BoxKey()) return 1;
    const int handled = HandleEvent(event);
    accessibility_.BoxChanged();
    return handled;
  }

 private:
  int HandleEvent(int event) {
    if (!enabled_ && !ReachesADisabledBox(event)) return 0;
    switch (event) {
      case FL_PUSH: {
        const auto button = ButtonOf(Fl::event_button());
        right_pressed_ = button == MouseButton::Right;
        if (button) events_.OnMouseDown(*button);
        if (right_pressed_) return 1;  // the menu has had it; the box must not select
        break;
      }
      case FL_DRAG:
      case FL_RELEASE:
        if (right_pressed_) {
          if (event == FL_RELEASE) right_pressed_ = false;
          return 1;
        }
        break;
      case FL_UNFOCUS: events_.OnBoxLeft(); break;
      case FL_KEYBOARD: {
        // Keys held by a lookup of this key's line wait until it is done with.
        const EventWait::LineInProgress line;
        if (const auto key = ListKeyOf(*this); key && events_.OnListKey(*key)) return 1;
        if (IsMenuKey()) {
          events_.OnMenuKey();
          return 1;
        }
        if (IsElevatedRunKey()) {
          events_.OnRunElevated(std::string(value(), static_cast<std::size_t>(size())));
          return 1;
        }
        if (IsTerminalRunKey()) {
          events_.OnRunInTerminal(std::string(value(), static_cast<std::size_t>(size())));
          return 1;
        }
        if (IsWordDeleteKey()) {
          DeleteWordBeforeCaret();
          return 1;
        }
        if (IsEnterKey()) {
          events_.OnRun(std::string(value(), static_cast<std::size_t>(size())));
          return 1;
        }
        break;
      }
      default: break;
    }
    return Fl_Input::handle(event);
  }

  // Ctrl+Backspace. FLTK's own counts '/', '\\', '-' and more as letters of a word,
  // and would take a whole path at once: the box's word is the same on both editions.
  void DeleteWordBeforeCaret() {
    if (mark() != position()) {
      cut();
      OnEdited(this, this);
      return;
    }
    const std::string_view text(value(), static_cast<std::size_t>(size()));
    cut(static_cast<int>(WordStartBefore(text, static_cast<std::size_t>(position()))), position());
    OnEdited(this, this);
  }

  // The user's edits only: FLTK does not call it for value().
  static void OnEdited(Fl_Widget*, void* data) {
    auto* box = static_cast<TextBox*>(data);
    box->events_.OnTextEdited(std::string(box->value(), static_cast<std::size_t>(box->size())));
  }

  CmdLineEvents& events_;
  AccessibilityNotifier& accessibility_;
  bool enabled_ = true;
  bool right_pressed_ = false;
  bool drawn_once_ = false;
};

// The borderless strip. Also carries out a move with the pointer by itself.
class FltkCmdLine::Window final : public Fl_Window {
 public:
  Window(int x, int y, int width, int height, CmdLineEvents& events) : Fl_Window(x, y, width, height), events_(events) {
    callback(OnClose, this);
  }

  // From now on, until the move ends, the window follows the pointer: the events of
  // the pointer and the keyboard are all its own meanwhile.
  void FollowPointer() {
    move_ = PointerMove{QueryPointer(), x(), y(), false};
    Fl::grab(this);
  }

  int handle(int event) override {
    if (!move_) return Fl_Window::handle(event);
    const int handled = HandleMove(event);
    if (move_->done) {
      Fl::grab(nullptr);
      move_.reset();
    }
    return handled;
  }

 private:
  struct PointerMove {
    PointerState start;
    int start_x = 0;
    int start_y = 0;
    bool done = false;
  };

  static void OnClose(Fl_Widget*, void* data) {
    // FLTK closes a window on Escape; the box does not.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<Window*>(data)->events_.OnCloseRequest();
  }

  int HandleMove(int event) {
    PointerMove& move = *move_;
    switch (event) {
      case FL_MOVE:
      case FL_DRAG:
        position(move.start_x + Fl::event_x_root() - move.start.root_x,
                 move.start_y + Fl::event_y_root() - move.start.root_y);
        return 1;
      case FL_PUSH: move.done = move.done || move.start.held_button == 0; return 1;
      case FL_RELEASE: move.done = move.done || move.start.held_button != 0; return 1;
      case FL_KEYBOARD:
      case FL_SHORTCUT:
        if (Fl::event_key() == FL_Escape) {
          position(move.start_x, move.start_y);
          move.done = true;
        } else if (IsEnterKey()) {
          move.done = true;
        }
        return 1;
      default: return Fl_Window::handle(event);
    }
  }

  CmdLineEvents& events_;
  std::optional<PointerMove> move_;
};

FltkCmdLine::FltkCmdLine(CmdLineEvents& events, int dpi, const Catalogue* catalogue,
                         AccessibilityNotifier& accessibility)
    : events_(events),
      accessibility_(accessibility),
      dpi_(dpi),
      window_(std::make_unique<Window>(
          TwipsToPixels(kCmdLine.window.left, dpi), TwipsToPixels(kCmdLine.window.top, dpi),
          TwipsToPixels(kCmdLine.window.width, dpi), TwipsToPixels(kCmdLine.window.height, dpi), events)),
      text1_(new TextBox(TwipsToPixels(kCmdLine.text1.left, dpi), TwipsToPixels(kCmdLine.text1.top, dpi),
                         TwipsToPixels(kCmdLine.text1.width, dpi), TwipsToPixels(kCmdLine.text1.height, dpi), events,
                         accessibility)),
      match_list_(std::make_unique<FltkMatchList>(events, dpi, catalogue)) {
  window_->end();
  window_->border(0);
  // Its name for task switchers and the tools that find windows by name; a window
  // without a border shows none of it.
  window_->copy_label(std::string(kApplicationTitle).c_str());
  window_->size_range(window_->w(), window_->h(), window_->w(), window_->h());
  text1_->textsize(FontSizeAt(dpi));
  SetTextColours(kWindowTextColour, kWindowColour);
  accessibility_.BoxMade(*window_, *text1_, Translated(catalogue, kCmdLine.text1_name));
  accessibility_.ListMade(match_list_->window(), match_list_->list(), Translated(catalogue, kCmdLine.match_list_name));
}

FltkCmdLine::~FltkCmdLine() {
  Fl::remove_timeout(OnCloseRequested, this);
  accessibility_.ListGone();
  accessibility_.BoxGone();
}

void FltkCmdLine::RequestClose() { Fl::add_timeout(0.0, OnCloseRequested, this); }

void FltkCmdLine::OnCloseRequested(void* data) { static_cast<FltkCmdLine*>(data)->events_.OnCloseRequest(); }

std::string FltkCmdLine::Text() const { return std::string(text1_->value(), static_cast<std::size_t>(text1_->size())); }

void FltkCmdLine::SetText(std::string_view text) {
  text1_->value(text.data(), static_cast<int>(text.size()));
  accessibility_.BoxChanged();
}

void FltkCmdLine::SetTextCaretAtEnd(std::string_view text) {
  SetText(text);
  text1_->position(text1_->size());
  accessibility_.BoxChanged();
}

void FltkCmdLine::ShowMatchKinds(const std::vector<MatchKind>& kinds) { match_list_->SetKinds(kinds); }

void FltkCmdLine::ShowMatchIcons(const std::vector<std::string>& icons) { match_list_->SetIcons(icons); }

void FltkCmdLine::ShowMatches(const std::vector<std::string>& entries, int selected) {
  match_list_->Show(*window_, entries, selected);
  accessibility_.ListChanged();
}

void FltkCmdLine::SetTextEnabled(bool enabled) {
  text1_->SetEnabled(enabled);
  if (enabled) text1_->take_focus();
}

bool FltkCmdLine::IsTextEnabled() const { return text1_->enabled(); }

void FltkCmdLine::SetTextColours(Colour fore, Colour back) {
  if (IsValidColour(fore)) {
    text1_->textcolor(ToFlColour(fore));
    text1_->cursor_color(ToFlColour(fore));
  }
  if (IsValidColour(back)) text1_->color(ToFlColour(back));
  text1_->redraw();
}

TwipPoint FltkCmdLine::Position() const {
  return {PixelsToTwips(window_->x(), dpi_), PixelsToTwips(window_->y(), dpi_)};
}

void FltkCmdLine::MoveTo(TwipPoint top_left) {
  window_->position(TwipsToPixels(top_left.left, dpi_), TwipsToPixels(top_left.top, dpi_));
}

TwipSize FltkCmdLine::Size() const { return {PixelsToTwips(window_->w(), dpi_), PixelsToTwips(window_->h(), dpi_)}; }

void FltkCmdLine::Show() {
  window_->show();
  KeepItsPlaceAndSize(*window_);
  AddWindowStates(*window_, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  Activate();
}

void FltkCmdLine::BeginMouseMove() {
  // A window manager's move follows a held button: metacity and mutter start none
  // without one, as after the menu's Move picked with the keyboard.
  if (QueryPointer().held_button != 0 && StartWindowManagerMove(*window_)) return;
  window_->FollowPointer();
}

bool FltkCmdLine::ClaimHotkey(const Hotkey& key) {
  hotkey_.reset();
  auto grab = std::make_unique<RegisteredHotkey>(key, [this] {
    Activate();
    text1_->position(text1_->size(), 0);  // all of it selected, the caret at its end
    accessibility_.BoxChanged();
  });
  if (!grab->held()) {
    // No window and no retry: one line where a user who starts the box from a
    // terminal, or reads the session's log, finds it.
    std::fprintf(stderr,
                 "quorvast: %s is held by another program (GNOME Shell, KDE and Xfce bind it themselves), so the "
                 "box runs without it; to bring the box forward with a key, bind one to the command quorvast in "
                 "the desktop's keyboard settings, as README.md says under \"Daily use\".\n",
                 HotkeyName(key).c_str());
    return false;
  }
  hotkey_ = std::move(grab);
  return true;
}

void FltkCmdLine::Activate(unsigned long user_time) {
  if (!window_->shown()) return;
  window_->show();  // maps it again should it have been iconified
  // While a modal dialog is up, it is the one to come forward, as on Windows.
  if (const Fl_Window* modal = Fl::modal()) {
    ActivateWindow(*modal, user_time);
    return;
  }
  ActivateWindow(*window_, user_time);
  text1_->take_focus();
}

const Fl_Window& FltkCmdLine::window() const { return *window_; }

const Fl_Input& FltkCmdLine::text1() const { return *text1_; }

}  // namespace quorvast::fltk
