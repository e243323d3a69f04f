// The program's own operator new and delete (src/win32/allocation.cpp), as the
// library's code calls them. Usage: allocation_check CASE
//   empty    two blocks of no size: each a pointer of its own, and freed
//   spare    a block that cannot be had, asked for without a throw: nullptr
//   ends     a block that cannot be had, asked for plainly: the program ends here,
//            with abort()'s exit code 3
// Exit code 0: the case holds; 1: it does not; 2: no such case.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// More than a 32-bit process can ever have; read at run time, so that the compiler
// does not answer the allocation itself.
std::size_t Unobtainable(const char* case_name) { return static_cast<std::size_t>(-1) / 2 + std::strlen(case_name); }

int Empty() {
  void* const first = ::operator new(0);
  void* const second = ::operator new[](0);
  const bool distinct = first != nullptr && second != nullptr && first != second;
  ::operator delete(first);
  ::operator delete[](second);
  return distinct ? 0 : 1;
}

int Spare(std::size_t size) {
  void* const block = ::operator new(size, std::nothrow);
  void* const blocks = ::operator new[](size, std::nothrow);
  return block == nullptr && blocks == nullptr ? 0 : 1;
}

int Ends(std::size_t size) {
  void* const block = ::operator new(size);
  std::printf("operator new gave %p\n", block);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const char* const case_name = argv[1];
  if (std::strcmp(case_name, "empty") == 0) {
    return Empty();
  }
  if (std::strcmp(case_name, "spare") == 0) {
    return Spare(Unobtainable(case_name));
  }
  if (std::strcmp(case_name, "ends") == 0) {
    return Ends(Unobtainable(case_name));
  }
  return 2;
}
