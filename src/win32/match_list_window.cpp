#include "win32/match_list_window.h"

#include <commctrl.h>

#include "win32/accessibility.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

constexpr UINT_PTR kListSubclassId = 1;
constexpr DWORD kStyle = WS_POPUP | WS_BORDER | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

}  // namespace

MatchListWindow::~MatchListWindow() {
  if (list_) RemoveWindowSubclass(list_.get(), ListProc, kListSubclassId);
}

void MatchListWindow::Create(HWND box) {
  // A list box shows no text of its own: its text is the name a screen reader reads.
  list_.reset(CreateWindowExW(kExStyle, L"LISTBOX", Widen(name_).c_str(), kStyle, 0, 0, 0, 0, box, nullptr,
                              GetModuleHandleW(nullptr), nullptr));
  if (!list_) return;
  SetWindowSubclass(list_.get(), ListProc, kListSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void MatchListWindow::Show(HWND box, const std::vector<std::string>& entries, int selected, HFONT font) {
  if (entries.empty()) {
    if (shown()) {
      ShowWindow(list_.get(), SW_HIDE);
      AnnounceShown(list_.get(), false);
      // A screen reader takes the focus from the entry it was told of and stays on it,
      // hidden, unless told that the focus is back in the box.
      if (announced_ >= 0) AnnounceFocus(GetFocus());
    }
    shown_.clear();
    announced_ = -1;
    return;
  }
  if (!list_) {
    Create(box);
    if (!list_) return;
    SendMessageW(list_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  const HWND list = list_.get();
  const bool was_shown = shown();
  const bool changed = entries != shown_;
  // Each step under Wine goes to the X server: only what changed is done again.
  if (changed) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    shown_ = entries;
  }
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  Place(box, static_cast<int>(entries.size()));
  if (!was_shown) AnnounceShown(list, true);
  if (!was_shown || changed || selected != announced_) {
    // The keyboard focus stays in the box: the list's entry is announced, or the
    // box again when no entry is selected any more.
    if (selected >= 0) {
      AnnounceListEntry(list, selected);
    } else if (was_shown && announced_ >= 0) {
      AnnounceFocus(GetFocus());
    }
  }
  announced_ = selected;
}

void MatchListWindow::Place(HWND box_window, int rows) {
  RECT box{};
  GetWindowRect(box_window, &box);
  const auto row = static_cast<LONG>(SendMessageW(list_.get(), LB_GETITEMHEIGHT, 0, 0));
  RECT frame{0, 0, box.right - box.left, rows * row};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const LONG height = frame.bottom - frame.top;
  LONG top = box.bottom;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(box_window, MONITOR_DEFAULTTONEAREST), &monitor) &&
      top + height > monitor.rcWork.bottom && box.top - height >= monitor.rcWork.top) {
    top = box.top - height;
  }
  RECT now{};
  GetWindowRect(list_.get(), &now);
  const RECT wanted{box.left, top, box.right, top + height};
  if (shown() && EqualRect(&now, &wanted)) return;  // where it is: no trip to the X server
  SetWindowPos(list_.get(), HWND_TOP, box.left, top, box.right - box.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT CALLBACK MatchListWindow::ListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                           DWORD_PTR self) {
  switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // the box keeps the focus
    case WM_LBUTTONDOWN: {
      const auto item = static_cast<DWORD>(SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lparam));
      if (HIWORD(item) == 0) reinterpret_cast<MatchListWindow*>(self)->events_.OnMatchClicked(LOWORD(item));
      return 0;  // the list box itself would take the focus
    }
    case WM_GETOBJECT:
      if (const LRESULT answer =
              reinterpret_cast<MatchListWindow*>(self)->accessibility_.Answer(hwnd, wparam, lparam)) {
        return answer;
      }
      return DefSubclassProc(hwnd, message, wparam, lparam);
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return 0;
    default: return DefSubclassProc(hwnd, message, wparam, lparam);
  }
}

}  // namespace quorvast::win32
