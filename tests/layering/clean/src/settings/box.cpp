// The settings read their file through the files' interface.
#include "platform/files.h"
#include "text/trim.h"
#include "values/colour.h"
