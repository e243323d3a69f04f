// A value type reads its text with the settings' helpers.
#include "settings/number_text.h"
#include "text/trim.h"
#include "values/hotkey.h"
#include "version.h"
