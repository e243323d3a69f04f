// Test program: looks at a running box from outside, as another program would.
//   probe wait-box          waits for the box to show; prints "left top width height"
//   probe count-boxes       prints how many boxes are shown
//   probe text              prints the box's text
//   probe history           prints the history entries, one a line
//   probe focus             prints "box" when the box is in front with the focus in it
//   probe close             asks the box to close, as the system does
// Text is printed as UTF-8. Exit code 1 when there is no box.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Print(const std::wstring& text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
}

std::vector<HWND> TopLevelWindows(const wchar_t* window_class) {
  std::vector<HWND> found;
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, window_class, nullptr)) != nullptr) found.push_back(window);
  return found;
}

HWND ShownBox() {
  for (HWND window : TopLevelWindows(L"QuorvastCmdLine")) {
    if (IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND Child(HWND parent, const wchar_t* window_class) { return FindWindowExW(parent, nullptr, window_class, nullptr); }

std::wstring TextOf(HWND control) {
  const auto length = static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  const auto copied = SendMessageW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

int WaitBox() {
  for (int i = 0; i < 600; ++i) {
    if (const HWND box = ShownBox()) {
      RECT frame{};
      GetWindowRect(box, &frame);
      std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
      return 0;
    }
    Sleep(50);
  }
  return 1;
}

int History() {
  for (HWND window : TopLevelWindows(L"QuorvastHistory")) {
    const HWND list = Child(window, L"LISTBOX");
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const auto index = static_cast<WPARAM>(i);
      std::wstring entry(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
      entry.resize(
          static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(entry.data()))));
      Print(entry);
    }
    return 0;
  }
  return 1;
}

int Focus(HWND box) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(box, nullptr);
  const bool in_box =
      GetForegroundWindow() == box && GetGUIThreadInfo(thread, &info) && info.hwndFocus == Child(box, L"Edit");
  Print(in_box ? L"box" : L"elsewhere");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"wait-box") return WaitBox();
  if (command == L"count-boxes") {
    int shown = 0;
    for (HWND window : TopLevelWindows(L"QuorvastCmdLine")) shown += IsWindowVisible(window) ? 1 : 0;
    std::printf("%d\n", shown);
    return 0;
  }
  if (command == L"history") return History();
  const HWND box = ShownBox();
  if (box == nullptr) return 1;
  if (command == L"text") {
    Print(TextOf(Child(box, L"Edit")));
    return 0;
  }
  if (command == L"focus") return Focus(box);
  if (command == L"close") return PostMessageW(box, WM_CLOSE, 0, 0) ? 0 : 1;
  std::fprintf(stderr, "probe: unknown command\n");
  return 2;
}
