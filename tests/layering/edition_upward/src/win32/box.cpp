// An edition that reaches up for a window's logic.
#include "windows/menu_holder.h"
