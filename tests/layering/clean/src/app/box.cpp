// The start wires the layers below it.
#include "platform/toolkit.h"
#include "windows/cmdline.h"
