// Plain POSIX code that reaches into the FLTK edition.
#include "fltk/screen.h"
