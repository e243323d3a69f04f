// A core file that reaches into an edition of platform/.
#include "platform/fltk/screen.h"
