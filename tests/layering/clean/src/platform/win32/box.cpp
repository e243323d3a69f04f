#include <windows.h>

#include "platform/win32/dpi.h"
