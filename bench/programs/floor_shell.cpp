// The floor of Enter to launch: the floor's text box, where Enter hands the line to
// the shell directly (the file up to the first space, the rest as its parameters)
// and empties the box.
#include <windows.h>
// shellapi.h and objbase.h need the types of windows.h.
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "floor_window.h"

namespace {

std::wstring TextOf(HWND edit) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Launch(HWND edit) {
  const std::wstring line = TextOf(edit);
  const auto space = line.find(L' ');
  const std::wstring file = line.substr(0, space);
  const std::wstring parameters = space == std::wstring::npos ? std::wstring() : line.substr(space + 1);
  ShellExecuteW(GetParent(edit), nullptr, file.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                SW_SHOWNORMAL);
  SetWindowTextW(edit, L"");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The shell wants an apartment-threaded COM.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) return 1;
  const HWND edit = bench::ShowFloorWindow(instance, L"QuorvastFloorShell");
  if (edit == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && message.hwnd == edit) {
      Launch(edit);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoUninitialize();
  return 0;
}
