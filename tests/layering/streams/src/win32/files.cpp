// The Windows edition using the C++ streams.
#include <fstream>
