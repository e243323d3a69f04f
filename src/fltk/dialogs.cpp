#include "fltk/dialogs.h"

#include <FL/Fl.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <utility>

#include "fltk/accessibility/notifier.h"
#include "fltk/cmdline_window.h"
#include "fltk/colours.h"
#include "fltk/screen.h"
#include "fltk/x11_desktop.h"
#include "values/design.h"

namespace quorvast::fltk {
namespace {

// The message box's layout, in twips.
constexpr float kMargin = 180;
constexpr float kLongestLine = 6000;
constexpr float kButtonWidth = 1125;
constexpr float kButtonHeight = 345;

std::string WithoutCarriageReturns(std::string_view text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  return lines;
}

// How the message's text is drawn and measured: left-aligned lines, wrapped, with
// every character as it stands ('@' marks no symbol).
constexpr Fl_Align kTextAlignment = FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP;

// The message's text, drawn exactly where it was measured. (FLTK's own labels keep a
// few pixels from the sides of a left-aligned label: the longest line would wrap,
// its last word pushed down onto the button.)
class MessageText final : public Fl_Widget {
 public:
  // At x, y, as wide as its longest line and as high as its lines; a line wider than
  // `wrap_width` wraps.
  MessageText(int x, int y, const std::string& text, int font_size, int wrap_width) : Fl_Widget(x, y, 0, 0) {
    copy_label(text.c_str());
    labelsize(font_size);
    fl_font(labelfont(), labelsize());
    int width = wrap_width;
    int height = 0;
    fl_measure(label(), width, height, 0);
    size(width, height);
  }

  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    fl_draw(label(), x(), y(), w(), h(), kTextAlignment, nullptr, 0);
  }
};

class MessageBox final : public Fl_Window {
 public:
  MessageBox(std::string_view text, int dpi, std::string_view ok_word) : Fl_Window(0, 0, 1, 1), ok_word_(ok_word) {
    const int margin = TwipsToPixels(kMargin, dpi);
    fl_font(FL_HELVETICA, FontSizeAt(dpi));
    const int button_width =
        std::max(TwipsToPixels(kButtonWidth, dpi), static_cast<int>(fl_width(ok_word_.c_str())) + 2 * margin);
    const int button_height = TwipsToPixels(kButtonHeight, dpi);
    const auto* message = new MessageText(margin, margin, WithoutCarriageReturns(text), FontSizeAt(dpi),
                                          TwipsToPixels(kLongestLine, dpi));
    const int width = std::max(message->w(), button_width) + 2 * margin;
    const int text_height = message->h();
    auto* ok = new Fl_Return_Button((width - button_width) / 2, 2 * margin + text_height, button_width, button_height,
                                    ok_word_.c_str());
    ok->labelsize(FontSizeAt(dpi));
    ok->callback(Dismiss, this);
    end();
    size(width, 3 * margin + text_height + button_height);
    copy_label(std::string(kApplicationTitle).c_str());
    callback(Dismiss, this);
    set_modal();
  }

 private:
  static void Dismiss(Fl_Widget*, void* data) { static_cast<MessageBox*>(data)->hide(); }

  std::string ok_word_;
};

}  // namespace

FltkDialogs::FltkDialogs(int dpi, const Catalogue* catalogue) : dpi_(dpi), catalogue_(catalogue) {}

void FltkDialogs::ShowMessage(std::string_view text) {
  MessageBox message(text, dpi_, Translated(catalogue_, Translatable("OK")));
  PixelRect around = PrimaryMonitor();
  if (box_) {
    const Fl_Window& window = box_->window();
    around = {window.x(), window.y(), window.w(), window.h()};
  }
  message.position(around.x + (around.width - message.w()) / 2, around.y + (around.height - message.h()) / 2);
  message.show();
  if (box_) SetTransientFor(message, box_->window());
  ActivateWindow(message);
  if (accessibility_) accessibility_->DialogRunning(true);
  while (message.shown()) Fl::wait();
  if (accessibility_) accessibility_->DialogGone();
  if (box_) box_->Activate();
}

std::optional<Colour> FltkDialogs::ChooseColour(Colour initial) {
  RgbParts parts = UnpackRgb(IsSystemColour(initial) ? ToRgb(ToFlColour(initial)) : initial);
  // The chooser's buttons take FLTK's words of the moment; FLTK's own come back after.
  const std::string ok(Translated(catalogue_, Translatable("OK")));
  const std::string cancel(Translated(catalogue_, Translatable("Cancel")));
  const std::string title(Translated(catalogue_, Translatable("Color")));
  const char* const fltk_ok = fl_ok;
  const char* const fltk_cancel = fl_cancel;
  fl_ok = ok.c_str();
  fl_cancel = cancel.c_str();
  if (accessibility_) accessibility_->DialogRunning(false);
  const bool picked = fl_color_chooser(title.c_str(), parts.red, parts.green, parts.blue) != 0;
  if (accessibility_) accessibility_->DialogGone();
  fl_ok = fltk_ok;
  fl_cancel = fltk_cancel;
  if (box_) box_->Activate();
  if (!picked) return std::nullopt;
  return PackRgb(parts.red, parts.green, parts.blue);
}

}  // namespace quorvast::fltk
