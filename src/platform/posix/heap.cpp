#include "platform/posix/heap.h"

#include <malloc.h>

namespace quorvast::fltk {

// Neither call can do harm when refused: the box merely keeps the larger memory.
void KeepOneHeapArena() { mallopt(M_ARENA_MAX, 1); }

void ReturnFreeHeapPages() { malloc_trim(0); }

}  // namespace quorvast::fltk
