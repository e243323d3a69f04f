// Everything in its place: each header of the box's layer or of one below it.
#include "command/run_line.h"
#include "platform/toolkit.h"
#include "settings/settings.h"
#include "text/trim.h"
#include "values/colour.h"
#include "version.h"
#include "windows/history.h"
