// The floor of start-up, memory and idle cost: one text box in a borderless window,
// and nothing else. Built twice: bare, and with the program's manifest (common
// controls 6, per-monitor DPI), each with a window class of its own.
#include "floor_window.h"

#ifdef QUORVAST_FLOOR_MANIFEST
constexpr wchar_t kFloorClass[] = L"QuorvastFloorManifest";
#else
constexpr wchar_t kFloorClass[] = L"QuorvastFloorBox";
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (bench::ShowFloorWindow(instance, kFloorClass) == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
