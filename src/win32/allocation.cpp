// The program's operator new and delete: the C runtime's heap, and an end at once
// when it runs out.
//
// The C++ runtime's own operator new throws std::bad_alloc, and with it come the
// exception machinery (the unwinder, the personality routine, the exceptions' own
// heap) and the POSIX threads library that guards them: a quarter of the program.
// The program catches no exception, so a throw ended it all the same; the nothrow
// forms, which the standard algorithms ask for a spare buffer, still answer nullptr.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// malloc(0) may answer nullptr; operator new(0) answers a pointer of its own.
void* Allocate(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void* AllocateOrEnd(std::size_t size) noexcept {
  void* const block = Allocate(size);
  if (block == nullptr) {
    std::abort();
  }
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrEnd(size); }
void* operator new[](std::size_t size) { return AllocateOrEnd(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
