// How the process's heap (glibc's malloc) is kept small. The box's threads only list
// folders now and then; the window's thread owns the listings.
#pragma once

namespace quorvast::posix {

// One arena for every thread, set before the first thread starts: glibc would give each
// listing thread an arena of its own, whose pages stay with the process for good (40 to
// 190 KiB each, measured, four at once). Refused, the box merely keeps that memory.
void KeepOneHeapArena();

// Hands the heap's free pages back to the system: those of a folder's listing made on
// its thread and handed on, which would otherwise stay with the process until it ends.
// Costs a walk of the heap's free blocks; harmless at any time.
void ReturnFreeHeapPages();

}  // namespace quorvast::posix
