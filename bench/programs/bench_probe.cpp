// Measures a box (Quorvast's or the floor's) from the Windows side, as another
// program on the desktop would. Each command prints one line of JSON.
//   bench_probe start EXE CLASS        starts EXE in its own folder; times until it
//                                      first waits for input and until a window of
//                                      CLASS is visible: {"input_idle_ms", "visible_ms"}
//   bench_probe memory CLASS           the process of the visible window of CLASS, as
//                                      Windows reports it: {"private_bytes" (committed
//                                      private regions), "private_usage" (the counter),
//                                      "working_set"}
//   bench_probe launch CLASS LINE FILE puts LINE into the box's edit, presses Enter and
//                                      times until FILE exists and until the box is
//                                      empty: {"record_ms", "cleared_ms"}
//   bench_probe close CLASS            asks the window to close; waits for its process
//   bench_probe desktop                holds a hidden window until it is ended, so that
//                                      Wine's desktop process stays up between starts, as
//                                      a desktop shell does: prints {"desktop": true} once
//                                      the window is there
// Exit codes: 0 measured, 1 no such window or it did not answer in time, 2 bad usage.
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <cstdio>
#include <string>
#include <thread>

#include "measuring.h"

namespace {

constexpr DWORD kPatienceMs = 60000;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

HWND VisibleWindow(const wchar_t* window_class) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, window_class, nullptr)) != nullptr) {
    if (IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// Polls `done` about every millisecond; false when it did not hold within the patience.
template <typename Condition>
bool PollUntil(const bench::Stopwatch& clock, Condition done) {
  while (!done()) {
    if (clock.ElapsedMs() > kPatienceMs) return false;
    Sleep(1);
  }
  return true;
}

int Start(const wchar_t* exe, const wchar_t* window_class) {
  std::wstring folder = exe;
  folder.resize(folder.find_last_of(L"\\/") == std::wstring::npos ? 0 : folder.find_last_of(L"\\/"));
  std::wstring command_line = L"\"" + std::wstring(exe) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bench::Stopwatch clock;
  if (!CreateProcessW(exe, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return 1;
  }
  const Handle owned_process(process.hProcess);
  const Handle owned_thread(process.hThread);
  const bool idle = WaitForInputIdle(process.hProcess, kPatienceMs) == 0;
  const double idle_ms = clock.ElapsedMs();
  if (!PollUntil(clock, [&] { return VisibleWindow(window_class) != nullptr; })) return 1;
  const double visible_ms = clock.ElapsedMs();
  std::printf("{\"input_idle_ms\": %.2f, \"visible_ms\": %.2f}\n", idle ? idle_ms : -1.0, visible_ms);
  return 0;
}

int Memory(const wchar_t* window_class) {
  const HWND window = VisibleWindow(window_class);
  DWORD process_id = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &process_id) == 0) return 1;
  const Handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id));
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (process.get() == nullptr ||
      !GetProcessMemoryInfo(process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
    return 1;
  }
  std::printf("{\"private_bytes\": %lu, \"private_usage\": %lu, \"working_set\": %lu}\n",
              static_cast<unsigned long>(bench::CommittedPrivateBytes(process.get())),
              static_cast<unsigned long>(counters.PrivateUsage), static_cast<unsigned long>(counters.WorkingSetSize));
  return 0;
}

// The edit's text length; -1 when the box did not answer within a second.
LRESULT TextLength(HWND edit) {
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) == 0) return -1;
  return static_cast<LRESULT>(length);
}

int Launch(const wchar_t* window_class, const wchar_t* line, const wchar_t* record_file) {
  const HWND window = VisibleWindow(window_class);
  const HWND edit = window != nullptr ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
  if (edit == nullptr) return 1;
  DeleteFileW(record_file);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line));
  if (TextLength(edit) <= 0) return 1;
  const bench::Stopwatch clock;
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(edit, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
  // The box answers no message while it is in the shell: the file is watched apart.
  double record_ms = -1;
  std::thread record_watch([&] {
    if (PollUntil(clock, [&] { return GetFileAttributesW(record_file) != INVALID_FILE_ATTRIBUTES; })) {
      record_ms = clock.ElapsedMs();
    }
  });
  const bool cleared = PollUntil(clock, [&] { return TextLength(edit) == 0; });
  const double cleared_ms = clock.ElapsedMs();
  record_watch.join();
  if (!cleared || record_ms < 0) return 1;
  std::printf("{\"record_ms\": %.2f, \"cleared_ms\": %.2f}\n", record_ms, cleared_ms);
  return 0;
}

int Close(const wchar_t* window_class) {
  const HWND window = VisibleWindow(window_class);
  DWORD process_id = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &process_id) == 0) return 1;
  const Handle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
  PostMessageW(window, WM_CLOSE, 0, 0);
  return process.get() != nullptr && WaitForSingleObject(process.get(), kPatienceMs) == WAIT_OBJECT_0 ? 0 : 1;
}

int HoldDesktop() {
  // A window that is never shown keeps this process on the desktop without taking the
  // focus or covering anything.
  const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 1;
  std::printf("{\"desktop\": true}\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"start" && argc == 4) return Start(argv[2], argv[3]);
  if (command == L"memory" && argc == 3) return Memory(argv[2]);
  if (command == L"launch" && argc == 5) return Launch(argv[2], argv[3], argv[4]);
  if (command == L"close" && argc == 3) return Close(argv[2]);
  if (command == L"desktop" && argc == 2) return HoldDesktop();
  std::fprintf(stderr,
               "usage: bench_probe start EXE CLASS | memory CLASS | launch CLASS LINE FILE | close CLASS | desktop\n");
  return 2;
}
