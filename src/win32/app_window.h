// The application window: hidden, titled with the application title, owner of the
// box (which keeps the box out of the taskbar) and the place where a second copy
// finds the running one.
#pragma once

#include <windows.h>

namespace quorvast::win32 {

inline constexpr wchar_t kAppWindowClass[] = L"QuorvastApp";
// Sent by a second copy: bring the box to the front with the focus in it.
inline constexpr UINT kActivateBoxMessage = WM_APP + 1;

class CmdLineWindow;

class AppWindow {
 public:
  AppWindow(const wchar_t* window_class, const wchar_t* title);
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  void set_box(CmdLineWindow* box) { box_ = box; }

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;

 private:
  CmdLineWindow* box_ = nullptr;
};

}  // namespace quorvast::win32
