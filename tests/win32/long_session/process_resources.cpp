#include "long_session/process_resources.h"

#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <cstdint>

namespace quorvast::testing_support {
namespace {

// Handles are a 16-bit table index with a reuse count above it; a handle with only the
// index, as 16-bit programs passed them, still names the object under Wine.
constexpr std::uintptr_t kHandleIndexes = 0x10000;

unsigned long CountGdiHandles() {
  unsigned long count = 0;
  for (std::uintptr_t index = 1; index < kHandleIndexes; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
  }
  return count;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<unsigned long*>(count);
  return TRUE;
}

// A top-level window and all the windows inside it.
BOOL CALLBACK CountWindowTree(HWND window, LPARAM count) {
  CountWindow(window, count);
  EnumChildWindows(window, CountWindow, count);
  return TRUE;
}

// The windows of this thread (the only one that makes any) and the menus of the process.
unsigned long CountUserHandles() {
  unsigned long count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindowTree, reinterpret_cast<LPARAM>(&count));
  // USER handles are even.
  for (std::uintptr_t index = 2; index < kHandleIndexes; index += 2) {
    if (IsMenu(reinterpret_cast<HMENU>(index))) ++count;
  }
  return count;
}

}  // namespace

GuiObjects CountGuiObjects() {
  GuiObjects objects{GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
                     GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)};
  if (objects.user == 0) objects.user = CountUserHandles();
  if (objects.gdi == 0) objects.gdi = CountGdiHandles();
  return objects;
}

std::size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return 0;
  }
  // Wine reports no PrivateUsage; its PagefileUsage is the same commit charge.
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace quorvast::testing_support
