// Plain POSIX code that reaches for the toolkit.
#include <X11/Xlib.h>
