// An edition may use its own headers and its toolkit's.
#include <FL/Fl.H>

#include <fstream>

#include "platform/fltk/screen.h"
