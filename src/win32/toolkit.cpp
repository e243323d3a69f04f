#include "win32/toolkit.h"

#include <commctrl.h>

#include "win32/cmdline_window.h"
#include "win32/dpi.h"
#include "win32/history_window.h"
#include "win32/message_loop.h"
#include "win32/popup_menu.h"
#include "win32/single_copy.h"
#include "win32/text.h"
#include "win32/window_proc.h"

namespace quorvast::win32 {
namespace {

template <typename Window>
WNDCLASSEXW ClassOf(const wchar_t* name, HBRUSH background) {
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = WindowProc<Window>;
  description.hInstance = GetModuleHandleW(nullptr);
  description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  description.hbrBackground = background;
  description.lpszClassName = name;
  return description;
}

HBRUSH SystemColourBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(index + 1)); }

}  // namespace

Win32Toolkit::Win32Toolkit(DpiLookup dpi_lookup)
    : dpi_support_(dpi_lookup),
      app_class_(ClassOf<AppWindow>(kAppWindowClass, nullptr)),
      cmdline_class_(ClassOf<CmdLineWindow>(kCmdLineClass, SystemColourBrush(COLOR_BTNFACE))),
      history_class_(ClassOf<HistoryWindow>(kHistoryClass, SystemColourBrush(COLOR_BTNFACE))),
      listings_class_(ClassOf<Win32CompletionSources>(kListingsClass, nullptr)),
      completion_sources_(kListingsClass) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

Win32Toolkit::~Win32Toolkit() = default;

HWND Win32Toolkit::AppWindowHandle() {
  if (!app_) app_ = std::make_unique<AppWindow>(kAppWindowClass, Widen(kApplicationTitle).c_str());
  return app_->hwnd_;
}

std::unique_ptr<CmdLineView> Win32Toolkit::CreateCmdLine(CmdLineEvents& events) {
  const HWND owner = AppWindowHandle();
  auto window = std::make_unique<CmdLineWindow>(events, owner, kCmdLineClass, dpi_support_, texts_.catalogue);
  box_ = window.get();
  app_->set_box(box_);
  dialogs_.set_owner(box_->hwnd());
  shell_.set_owner(box_->hwnd());
  return window;
}

std::unique_ptr<HistoryView> Win32Toolkit::CreateHistory(TwipPoint top_left, HistoryEvents& events) {
  return std::make_unique<HistoryWindow>(events, AppWindowHandle(), kHistoryClass, top_left, dpi_support_,
                                         Translated(texts_.catalogue, kHistory.caption));
}

std::unique_ptr<PopupMenuView> Win32Toolkit::CreateMenuHolder(std::span<const MenuItemDesign> items) {
  if (box_ == nullptr) return nullptr;
  return std::make_unique<PopupMenu>(items, *box_);
}

std::string Win32Toolkit::ProgramDirectory() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  // A folder at the root of a drive keeps its backslash: "C:\".
  path.resize(slash == 2 && path[1] == L':' ? slash + 1 : slash);
  return Narrow(path);
}

std::string Win32Toolkit::UserSettingsDirectory() const {
  // As the system sets it for the user's session: the roaming application data folder.
  std::wstring folder(MAX_PATH, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  folder.resize(length);
  return Narrow(folder + L"\\Quorvast");
}

TwipSize Win32Toolkit::ScreenSize() const {
  const UINT screen = dpi_support_.SystemDpi();
  return {ToTwips(GetSystemMetrics(SM_CXSCREEN), screen), ToTwips(GetSystemMetrics(SM_CYSCREEN), screen)};
}

bool Win32Toolkit::IsOnAnyMonitor(TwipRect area) const {
  const RECT pixels = ToPixels(area, dpi_support_.SystemDpi());
  return MonitorFromRect(&pixels, MONITOR_DEFAULTTONULL) != nullptr;
}

bool Win32Toolkit::ClaimSingleCopy() {
  // The mutex, not a search for the window, is what makes two starts at once give one copy.
  single_copy_.reset(CreateMutexW(nullptr, FALSE, SingleCopyMutexName().c_str()));
  // A mutex this copy may not open is one that a running copy holds: an elevated one,
  // whose objects a normal start cannot reach.
  if (!single_copy_) return GetLastError() != ERROR_ACCESS_DENIED;
  // Without the mutex for any other reason there is no way to tell: run rather than
  // refuse to start.
  return GetLastError() != ERROR_ALREADY_EXISTS;
}

bool Win32Toolkit::ActivateRunningCopy() {
  // The running copy may still be creating its windows: wait for them a while. It is
  // found by its window's class, which every version keeps (its title carries the
  // version); this copy has made no window yet.
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (HWND app = FindWindowExW(nullptr, nullptr, kAppWindowClass, nullptr); app != nullptr;
         app = FindWindowExW(nullptr, app, kAppWindowClass, nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(app, &process);
      // Only the copy the user just started may hand the foreground on.
      AllowSetForegroundWindow(process);
      DWORD_PTR answer = FALSE;
      SendMessageTimeoutW(app, kActivateBoxMessage, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
      if (answer != FALSE) return true;
    }
    Sleep(50);
  }
  return false;
}

int Win32Toolkit::RunEventLoop() { return RunMessageLoop(box_ != nullptr ? box_->hwnd() : nullptr); }

void Win32Toolkit::EndProcess() { ExitProcess(0); }

}  // namespace quorvast::win32

namespace quorvast {

std::unique_ptr<Toolkit> CreateToolkit() { return std::make_unique<win32::Win32Toolkit>(); }

}  // namespace quorvast
