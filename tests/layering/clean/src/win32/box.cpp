#include <windows.h>

#include "win32/dpi.h"
