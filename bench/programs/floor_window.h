// The floor that the box is measured against: the least a Windows program does to
// show one text box in a borderless window, at the box's place and size.
#pragma once

#include <windows.h>

namespace bench {

// The box's frame on a 96-dpi screen: 7785, 5475, 3810 x 345 twips.
inline constexpr RECT kFloorFrame{519, 365, 519 + 254, 365 + 23};

inline LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

// Registers `window_class`, creates the borderless window with its edit filling it,
// shows it and puts the keyboard focus in the edit. Returns the edit, or null when
// the window could not be made.
inline HWND ShowFloorWindow(HINSTANCE instance, const wchar_t* window_class) {
  WNDCLASSW design{};
  design.lpfnWndProc = FloorWindowProc;
  design.hInstance = instance;
  design.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
  design.lpszClassName = window_class;
  if (RegisterClassW(&design) == 0) return nullptr;
  const RECT frame = kFloorFrame;
  const HWND window = CreateWindowExW(0, window_class, L"", WS_POPUP, frame.left, frame.top, frame.right - frame.left,
                                      frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  const HWND edit =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                      frame.right - frame.left, frame.bottom - frame.top, window, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(edit);
  return edit;
}

}  // namespace bench
