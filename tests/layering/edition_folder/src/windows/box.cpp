// A core file that reaches into an edition of platform/.
#include "fltk/screen.h"
