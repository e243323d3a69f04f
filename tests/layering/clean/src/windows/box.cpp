// Everything in its place.
#include "platform/toolkit.h"
