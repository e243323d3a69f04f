// The floor of start-up, memory and idle cost: one text box in a borderless window,
// and nothing else.
#include "floor_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (bench::ShowFloorWindow(instance, L"QuorvastFloorBox") == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
