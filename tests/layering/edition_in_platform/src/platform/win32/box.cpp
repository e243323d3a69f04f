// An edition put back inside the platform's interfaces: its system header is refused.
#include <windows.h>
