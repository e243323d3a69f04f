// The settings may use the files' interface, and no other of the platform's.
#include "platform/files.h"
#include "platform/toolkit.h"
