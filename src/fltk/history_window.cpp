#include "fltk/history_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>

#include <string>
#include <utility>

#include "fltk/screen.h"

namespace quorvast::fltk {

// The list: a double-click with the left button on an entry, or Enter on the
// selected one, reports it.
class FltkHistory::List final : public Fl_Hold_Browser {
 public:
  List(int x, int y, int width, int height, HistoryEvents& events, AccessibilityNotifier& accessibility)
      : Fl_Hold_Browser(x, y, width, height), events_(&events), accessibility_(accessibility) {
    format_char('\0');  // no formatting codes: '@' is a character like any other
    column_char('\0');  // no columns: a tab is a character like any other
  }

  void Detach() { events_ = nullptr; }

  // A screen reader hears of what each event changed.
  int handle(int event) override {
    const int used = HandleEvent(event);
    if (events_) accessibility_.HistoryChanged();
    return used;
  }

 private:
  int HandleEvent(int event) {
    if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      if (events_) events_->OnEntryDoubleClicked();
      return 1;
    }
    // With nothing selected, the browser moves from its first line, so Down never
    // reaches that line (nor Up the last): they start at the first and the last.
    if (event == FL_KEYBOARD && value() == 0 && size() > 0 &&
        (Fl::event_key() == FL_Down || Fl::event_key() == FL_Up)) {
      const int line = Fl::event_key() == FL_Down ? 1 : size();
      select(line);
      make_visible(line);
      return 1;
    }
    const bool on_entry = event == FL_PUSH && find_item(Fl::event_y()) != nullptr;
    const int used = Fl_Hold_Browser::handle(event);
    if (on_entry && events_ && Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() > 0) {
      events_->OnEntryDoubleClicked();
    }
    return used;
  }

  HistoryEvents* events_;
  AccessibilityNotifier& accessibility_;
};

class FltkHistory::Window final : public Fl_Window {
 public:
  Window(int x, int y, int width, int height, HistoryEvents& events, std::function<void()> return_focus)
      : Fl_Window(x, y, width, height), events_(&events), return_focus_(std::move(return_focus)) {
    callback(OnClose, this);
  }

  void Detach() { events_ = nullptr; }

  // Once the user has closed it, the box asks for the focus again when the window has
  // gone: a window manager may pick the window to give the focus to when it goes
  // (xfwm4 took the last window of another program's, under load).
  void HideForGood() {
    hide();
    if (closed_ && return_focus_) return_focus_();
  }

 private:
  static void OnClose(Fl_Widget*, void* data) {
    // Escape (FLTK's own close key) and the close box alike.
    auto* window = static_cast<Window*>(data);
    if (!window->events_) return;
    // The box had the focus before; no window manager need give it back.
    if (window->return_focus_) window->return_focus_();
    window->closed_ = true;
    window->events_->OnCloseRequest();
  }

  HistoryEvents* events_;
  std::function<void()> return_focus_;
  bool closed_ = false;
};

FltkHistory::FltkHistory(TwipPoint top_left, HistoryEvents& events, int dpi, std::string_view caption,
                         std::function<void()> return_focus, AccessibilityNotifier& accessibility)
    : accessibility_(accessibility),
      window_(std::make_unique<Window>(TwipsToPixels(top_left.left, dpi), TwipsToPixels(top_left.top, dpi),
                                       TwipsToPixels(kHistory.client.width, dpi),
                                       TwipsToPixels(kHistory.client.height, dpi), events, std::move(return_focus))),
      list1_(new List(TwipsToPixels(kHistory.list1.left, dpi), TwipsToPixels(kHistory.list1.top, dpi),
                      TwipsToPixels(kHistory.list1.width, dpi), TwipsToPixels(kHistory.list1.height, dpi), events,
                      accessibility)),
      left_(TwipsToPixels(top_left.left, dpi)),
      top_(TwipsToPixels(top_left.top, dpi)) {
  window_->end();
  window_->copy_label(std::string(caption).c_str());
  window_->size_range(window_->w(), window_->h(), window_->w(), window_->h());
  list1_->textsize(FontSizeAt(dpi));
  accessibility_.HistoryMade(*window_, *list1_, caption);
}

FltkHistory::~FltkHistory() {
  accessibility_.HistoryGone();
  window_->Detach();
  list1_->Detach();
  window_->HideForGood();
  Fl::delete_widget(window_.release());
}

void FltkHistory::Append(std::string_view line) {
  list1_->add(std::string(line).c_str());
  accessibility_.HistoryChanged();
}

int FltkHistory::Count() const { return list1_->size(); }

std::string FltkHistory::EntryAt(int index) const {
  if (index < 0 || index >= list1_->size()) return {};
  const char* text = list1_->text(index + 1);
  return text ? text : "";
}

int FltkHistory::SelectedIndex() const { return list1_->value() - 1; }

void FltkHistory::Show() {
  if (!window_->shown()) {
    window_->show();
    SetWindowType(*window_, "_NET_WM_WINDOW_TYPE_UTILITY");
    AllowOnlyMoveAndClose(*window_);
    AddWindowStates(*window_, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    frame_anchor_.Start(*window_, left_, top_);
  } else {
    window_->show();  // raises it, and maps it again should it have been iconified
  }
  ActivateWindow(*window_);
  accessibility_.HistoryChanged();
}

const Fl_Window& FltkHistory::window() const { return *window_; }

const Fl_Hold_Browser& FltkHistory::list1() const { return *list1_; }

}  // namespace quorvast::fltk
