// A folder that the layers do not name.
#include "text/trim.h"
