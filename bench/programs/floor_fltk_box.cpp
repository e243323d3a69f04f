// The Linux edition's floor of start-up, memory and idle cost: one FLTK input in a
// borderless window at the box's design place and size (7785, 5475, 3810 x 345
// twips; the input 3795 x 330, its text at FLTK's normal size), converted at the
// screen's DPI as the box does when no Xft.dpi is set; it asks the window manager
// for the keyboard focus, as a box that is to be typed into must. Nothing else.
// Built a second time without the request (QUORVAST_FLOOR_UNFOCUSED): a box without
// the focus draws no text cursor, so it never opens a font.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cmath>

namespace {

#ifdef QUORVAST_FLOOR_UNFOCUSED
constexpr bool kAsksForTheFocus = false;
#else
constexpr bool kAsksForTheFocus = true;
#endif

float dpi = 96;

int Pixels(double twips) { return static_cast<int>(std::lround(twips * dpi / 1440)); }

// _NET_ACTIVE_WINDOW, from a pager (source 2), which the window manager does not refuse.
void AskForTheFocus(const Fl_Window& window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(&window);
  event.xclient.message_type = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

}  // namespace

int main() {
  Fl_Window::default_xclass("quorvast_floor");
  float vertical = 0;
  Fl::screen_dpi(dpi, vertical);
  Fl_Window window(Pixels(7785), Pixels(5475), Pixels(3810), Pixels(345));
  auto* input = new Fl_Input(0, 0, Pixels(3795), Pixels(330));  // owned by the window
  input->textsize(static_cast<int>(std::lround(static_cast<double>(FL_NORMAL_SIZE) * dpi / 96)));
  window.end();
  window.border(0);
  window.show();
  if (kAsksForTheFocus) AskForTheFocus(window);
  return Fl::run();
}
