// Shared by the benchmark's Windows programs: the clock they time with, and the
// private bytes of a process as Windows counts them.
#pragma once

#include <windows.h>

namespace bench {

// Milliseconds from the performance counter, since construction.
class Stopwatch {
 public:
  Stopwatch() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
  }
  double ElapsedMs() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - start_.QuadPart) * 1e3 / static_cast<double>(frequency_.QuadPart);
  }

 private:
  LARGE_INTEGER frequency_{};
  LARGE_INTEGER start_{};
};

// The committed private memory of `process`, region by region, as a memory map viewer
// sums it: what Windows calls the process's private bytes (Wine leaves the
// PrivateUsage counter at 0). `process` needs PROCESS_QUERY_INFORMATION; 0 when the
// map cannot be read.
inline SIZE_T CommittedPrivateBytes(HANDLE process) {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (auto* at = static_cast<const char*>(nullptr);
       VirtualQueryEx(process, at, &region, sizeof region) == sizeof region && region.RegionSize != 0;
       at += region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  return total;
}

}  // namespace bench
