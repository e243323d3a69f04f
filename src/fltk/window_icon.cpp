#include "fltk/window_icon.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

namespace quorvast::fltk {

void UseWindowIcon() {
  const Fl_RGB_Image icon(kWindowIconPixels, kWindowIconSize, kWindowIconSize, 4);
  Fl_Window::default_icon(&icon);  // FLTK keeps a copy
}

}  // namespace quorvast::fltk
