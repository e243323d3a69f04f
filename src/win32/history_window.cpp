#include "win32/history_window.h"

#include <utility>

#include "win32/accessibility.h"
#include "win32/dpi.h"
#include "win32/foreground.h"
#include "win32/text.h"
#include "win32/window_proc.h"

namespace quorvast::win32 {

HistoryWindow::HistoryWindow(HistoryEvents& events, HWND owner, const wchar_t* window_class, TwipPoint top_left,
                             const DpiSupport& dpi_support, std::string_view caption)
    : events_(events), dpi_support_(dpi_support) {
  const UINT screen = dpi_support_.SystemDpi();
  CreateWindowExW(kExStyle, window_class, Widen(caption).c_str(), kStyle, ToPixels(top_left.left, screen),
                  ToPixels(top_left.top, screen), 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) return;
  CreateHiddenLabel(hwnd_, caption);
  // A list box shows no text of its own; a screen reader may read it as the name.
  list1_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", Widen(caption).c_str(),
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT, 0, 0,
      0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kList1Id)), GetModuleHandleW(nullptr), nullptr);
  dpi_ = dpi_support_.DpiOf(hwnd_);
  LayOut();
}

HistoryWindow::~HistoryWindow() { DetachAndDestroy(hwnd_); }

void HistoryWindow::LayOut() {
  LayOutList();
  const UINT dpi = dpi_;
  // The design size is the inner area: the frame and caption come on top of it.
  const RECT frame = dpi_support_.FrameFor(
      {0, 0, ToPixels(kHistory.client.width, dpi), ToPixels(kHistory.client.height, dpi)}, kStyle, kExStyle, dpi);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HistoryWindow::LayOutList() {
  const UINT dpi = dpi_;
  // The list takes the new font before the old one is deleted.
  UniqueGdiObject font(dpi_support_.CreateMessageFont(dpi));
  SendMessageW(list1_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  font_ = std::move(font);
  const RECT list = ToPixels(kHistory.list1, dpi);
  MoveWindow(list1_, list.left, list.top, list.right - list.left, list.bottom - list.top, TRUE);
}

void HistoryWindow::Append(std::string_view line) {
  SendMessageW(list1_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(line).c_str()));
}

int HistoryWindow::Count() const {
  const LRESULT count = SendMessageW(list1_, LB_GETCOUNT, 0, 0);
  return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::string HistoryWindow::EntryAt(int index) const {
  const auto item = static_cast<WPARAM>(index);
  const LRESULT length = SendMessageW(list1_, LB_GETTEXTLEN, item, 0);
  if (index < 0 || length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(list1_, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return Narrow(text);
}

int HistoryWindow::SelectedIndex() const {
  const LRESULT index = SendMessageW(list1_, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void HistoryWindow::Show() {
  ShowWindow(hwnd_, SW_SHOW);
  BringToFront(hwnd_);
}

LRESULT HistoryWindow::OnListKey(WORD key) {
  constexpr LRESULT kTaken = -2;
  constexpr LRESULT kListDefault = -1;
  switch (key) {
    case VK_RETURN: events_.OnEntryDoubleClicked(); return kTaken;
    case VK_ESCAPE:
      // As the close box: the close destroys this window, so it comes after this key.
      PostMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
      return kTaken;
    default: return kListDefault;
  }
}

LRESULT HistoryWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kList1Id && HIWORD(wparam) == LBN_DBLCLK) events_.OnEntryDoubleClicked();
      return 0;
    case WM_VKEYTOITEM: return OnListKey(LOWORD(wparam));
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(list1_);
      return 0;
    case WM_DPICHANGED: {
      // Where and how large the system says, in one step.
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      dpi_ = HIWORD(wparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      LayOutList();
      return 0;
    }
    case WM_SETTINGCHANGE:
      // A new message font is followed as a new DPI is.
      if (wparam == SPI_SETNONCLIENTMETRICS) LayOut();
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    case WM_CLOSE:
      // The handler destroys this object and its window: touch nothing afterwards.
      events_.OnCloseRequest();
      return 0;
    default: return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

}  // namespace quorvast::win32
