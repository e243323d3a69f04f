// Plain POSIX code that reaches into the FLTK edition.
#include "platform/fltk/screen.h"
