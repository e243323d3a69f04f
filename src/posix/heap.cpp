#include "posix/heap.h"

#include <malloc.h>

namespace quorvast::posix {

// Neither can fail in a way that matters: refused, the box keeps more memory.
void KeepOneHeapArena() { mallopt(M_ARENA_MAX, 1); }

void ReturnFreeHeapPages() { malloc_trim(0); }

}  // namespace quorvast::posix
