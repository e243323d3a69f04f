// Plain POSIX code: the system's headers, its own folder's and the core's.
#include <unistd.h>

#include <fstream>

#include "command/argument_split.h"
#include "platform/files.h"
#include "posix/launch.h"
