// A core file that reaches for the toolkit.
#include <FL/Fl.H>
