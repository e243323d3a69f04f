// A value type that reaches up for a window's logic.
#include "windows/cmdline.h"
