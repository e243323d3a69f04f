#include "win32/match_list_window.h"

#include <shellapi.h>

#include "values/design.h"
#include "win32/accessibility.h"
#include "win32/dpi.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

constexpr UINT_PTR kListSubclassId = 1;
constexpr DWORD kStyle = WS_POPUP | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
// The list's own message and timer for fetching the next icon.
constexpr UINT kFetchIconMessage = WM_APP + 3;
constexpr UINT_PTR kFetchIconTimer = 0x1C0;
constexpr UINT kFetchIconDelay = USER_TIMER_MINIMUM;
constexpr int kIconWaiting = -2;  // an icon not asked of the shell yet

}  // namespace

MatchListWindow::MatchListWindow(CmdLineEvents& events, std::string_view name, const Catalogue* catalogue)
    : events_(events), name_(name), accessibility_(name, com_) {
  for (const MatchKind kind : {MatchKind::Line, MatchKind::Entry, MatchKind::Program, MatchKind::Application}) {
    kind_words_[static_cast<int>(kind)] = Widen(Translated(catalogue, MatchKindLabel(kind)));
  }
}

MatchListWindow::~MatchListWindow() {
  if (!list_) return;
  KillTimer(list_.get(), kFetchIconTimer);
  RemoveWindowSubclass(list_.get(), ListProc, kListSubclassId);
}

void MatchListWindow::Create(HWND box) {
  // A list box shows no text of its own: its text is the name a screen reader reads.
  list_.reset(CreateWindowExW(kExStyle, L"LISTBOX", Widen(name_).c_str(), kStyle, 0, 0, 0, 0, box, nullptr,
                              GetModuleHandleW(nullptr), nullptr));
  if (!list_) return;
  SetWindowSubclass(list_.get(), ListProc, kListSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void MatchListWindow::SetFont(HFONT font, UINT dpi) {
  if (!list_) return;
  // The list box selects its font into the drawing's DC; an owner-drawn one keeps the
  // rows' height that it is given, as the box keeps the design's height whatever its font.
  SendMessageW(list_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(list_.get(), LB_SETITEMHEIGHT, 0, ToPixels(kCmdLine.match_row, dpi));
  margin_ = ToPixels(kCmdLine.match_margin, dpi);
  icon_place_ = ToPixels(kCmdLine.match_icon, dpi);
  InvalidateRect(list_.get(), nullptr, TRUE);
}

void MatchListWindow::Show(HWND box, const std::vector<std::string>& entries, int selected, HFONT font, UINT dpi) {
  if (entries.empty()) {
    if (shown()) {
      ShowWindow(list_.get(), SW_HIDE);
      AnnounceShown(list_.get(), false);
      // A screen reader takes the focus from the entry it was told of and stays on it,
      // hidden, unless told that the focus is back in the box.
      if (announced_ >= 0) AnnounceFocus(GetFocus());
    }
    shown_.clear();
    DropWaitingIcons();
    announced_ = -1;
    return;
  }
  if (!list_) {
    Create(box);
    if (!list_) return;
    SetFont(font, dpi);
  }
  const HWND list = list_.get();
  const bool was_shown = shown();
  const bool changed = entries != shown_;
  // Each step under Wine goes to the X server: only what changed is done again.
  if (changed) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entries[i]).c_str()));
      // The kind's word goes with the entry, for the drawing and the screen readers' object.
      if (index >= 0 && i < kinds_.size()) {
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(kind_words_[static_cast<int>(kinds_[i])].c_str()));
      }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // A copy moved in: no copy-assignment of vectors of strings in the program.
    shown_ = std::vector<std::string>(entries);
    DropWaitingIcons();  // the drawing asks again for the rows shown now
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

void MatchListWindow::SetKinds(std::vector<MatchKind> kinds) {
  if (kinds == kinds_) return;
  kinds_ = std::move(kinds);
  shown_.clear();  // the same entries of other kinds are shown again
}

void MatchListWindow::SetIcons(std::vector<std::string> icons) {
  icons_ = std::move(icons);
  with_icons_ = false;
  for (const std::string& icon : icons_) with_icons_ |= !icon.empty();
}

int MatchListWindow::IconOf(std::size_t entry) {
  if (entry >= icons_.size() || icons_[entry].empty()) return -1;
  const std::string& file = icons_[entry];
  for (const FileIcon& known : file_icons_) {
    if (known.file == file) return known.icon;
  }
  file_icons_.push_back({file, kIconWaiting});
  // After the list is painted: the timer comes after it.
  if (!fetch_armed_) ArmIconFetch(true);
  return kIconWaiting;
}

void MatchListWindow::DropWaitingIcons() {
  std::erase_if(file_icons_, [](const FileIcon& known) { return known.icon == kIconWaiting; });
}

void MatchListWindow::ArmIconFetch(bool later) {
  fetch_armed_ = later ? SetTimer(list_.get(), kFetchIconTimer, kFetchIconDelay, nullptr) != 0
                       : PostMessageW(list_.get(), kFetchIconMessage, 0, 0) != FALSE;
}

void MatchListWindow::FetchWaitingIcon(bool on_timer) {
  const HWND list = list_.get();
  KillTimer(list, kFetchIconTimer);
  fetch_armed_ = false;
  auto waiting = file_icons_.begin();
  while (waiting != file_icons_.end() && waiting->icon != kIconWaiting) ++waiting;
  if (waiting == file_icons_.end()) return;
  // A key or a click first, and the list's and the box's painting: each icon takes
  // the shell several milliseconds.
  if (HIWORD(GetQueueStatus(on_timer ? QS_INPUT : QS_INPUT | QS_PAINT)) != 0) {
    ArmIconFetch(true);
    return;
  }
  // A copy: the shell may dispatch messages, which draw rows and add to the files.
  const std::string file = waiting->file;
  com_.Enter();
  SHFILEINFOW info{};
  const auto get_info = shell32_.Find<decltype(&SHGetFileInfoW)>("SHGetFileInfoW");
  const DWORD_PTR images =
      get_info == nullptr ? 0
                          : get_info(Widen(file).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  if (images != 0) images_ = reinterpret_cast<HIMAGELIST>(images);  // one list for the whole system
  const int icon = images != 0 && info.iIcon >= 0 ? info.iIcon : -1;
  for (FileIcon& known : file_icons_) {
    if (known.file == file) known.icon = icon;
  }
  if (icon >= 0) {
    for (std::size_t i = 0; i < shown_.size() && i < icons_.size(); ++i) {
      RECT row{};
      if (icons_[i] == file && SendMessageW(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row)) != LB_ERR) {
        InvalidateRect(list, &row, FALSE);
      }
    }
    UpdateWindow(list);  // each icon as it comes: the next message comes before a painting
  }
  ArmIconFetch(false);  // for the next, if one waits
}

void MatchListWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID >= shown_.size()) return;  // an empty list's (-1) too
  const HDC dc = item.hDC;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const int back = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  FillRect(dc, &item.rcItem, GetSysColorBrush(back));
  RECT text = item.rcItem;
  text.left += margin_;
  text.right -= margin_;
  if (with_icons_) {
    if (const int icon = IconOf(item.itemID); icon >= 0) {
      const int size = GetSystemMetrics(SM_CYSMICON);
      ImageList_Draw(images_, icon, dc, text.left + (icon_place_ - size) / 2,
                     item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - size) / 2, ILD_TRANSPARENT);
    }
    text.left += icon_place_ + margin_;
  }
  SetBkColor(dc, GetSysColor(back));  // the texts' cells as the row
  constexpr UINT kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  // The kind's word at the right, dimmed, and the entry in what is left, cut short with an ellipsis.
  if (const auto* word = reinterpret_cast<const wchar_t*>(item.itemData)) {
    RECT word_size{};
    DrawTextW(dc, word, -1, &word_size, kLine | DT_CALCRECT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT));
    DrawTextW(dc, word, -1, &text, kLine | DT_RIGHT);
    text.right -= word_size.right + 2 * margin_;
  }
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::wstring entry = Widen(shown_[item.itemID]);
  DrawTextW(dc, entry.c_str(), static_cast<int>(entry.size()), &text, kLine | DT_END_ELLIPSIS);
  // No focus rectangle: the keyboard focus never leaves the box for the list.
}

LRESULT CALLBACK MatchListWindow::ListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                           DWORD_PTR self) {
  switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // the box keeps the focus
    case kFetchIconMessage: reinterpret_cast<MatchListWindow*>(self)->FetchWaitingIcon(false); return 0;
    case WM_TIMER:
      if (wparam != kFetchIconTimer) return DefSubclassProc(hwnd, message, wparam, lparam);
      reinterpret_cast<MatchListWindow*>(self)->FetchWaitingIcon(true);
      return 0;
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
