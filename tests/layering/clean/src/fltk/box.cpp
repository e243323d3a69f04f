// An edition may use its own headers and its toolkit's, and the FLTK edition the POSIX code.
#include <FL/Fl.H>

#include <fstream>

#include "command/listing_scheduler.h"
#include "fltk/screen.h"
#include "posix/files.h"
