// The floor of the history: a hidden box (one edit) and a tool window holding a bare
// list box of the history window's size, where a double-click puts the entry into
// the box. Lines go in as UTF-16, straight to the list box.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

// Keeps three window handles that live as long as the object: the box and the tool window are
// separate top-level windows, the list is a child of the tool window. Lines enter through Append,
// and a double-click travels from the list as WM_COMMAND to Proc, which finds the object through
// the window's user data and calls Recall. Messages posted to these windows are handled only while
// the creating thread pumps messages, as Pump does.
class FloorHistory {
 public:
  explicit FloorHistory(HINSTANCE instance) {
    WNDCLASSW design{};
    design.lpfnWndProc = Proc;
    design.hInstance = instance;
    design.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    design.lpszClassName = L"QuorvastFloorHistory";
    RegisterClassW(&design);
    box_ =
        CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_BORDER, 519, 365, 254, 23, nullptr, nullptr, instance, nullptr);
    // The history window's inner area on a 96-dpi screen: 247 x 111, the list 8 px in.
    RECT frame{0, 0, 247, 111};
    // Grows the inner area by caption and borders; left and top can turn negative, so the outer
    // size is taken as differences.
    AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_TOOLWINDOW);
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, design.lpszClassName, L"History", kStyle, 519, 365,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
    // Without LBS_NOTIFY the list would not report double-clicks to its parent.
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 8, 233, 95,
                            window_, nullptr, instance, nullptr);
  }
  ~FloorHistory() {
    // Takes the child list with it; the box has no parent and needs its own call.
    DestroyWindow(window_);
    DestroyWindow(box_);
  }
  // The window holds this object's address, so a copy would share the handles and destroy them
  // twice.
  FloorHistory(const FloorHistory&) = delete;
  FloorHistory& operator=(const FloorHistory&) = delete;

  HWND window() const { return window_; }
  HWND list() const { return list_; }
  void Append(const std::wstring& line) {
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  void Show() {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
  }
  // Returns once the queue is empty instead of waiting for more.
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  std::wstring BoxText() const {
    // One extra place for the terminating null, cut off again by the returned length: "dir" needs
    // 4 characters and ends as 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(box_, text.data(), static_cast<int>(text.size()))));
    return text;
  }

 private:
  static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    // Null for messages that arrive before WM_NCCREATE, hence the check below.
    auto* self = reinterpret_cast<FloorHistory*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COMMAND && HIWORD(wparam) == LBN_DBLCLK && self != nullptr) self->Recall();
    return DefWindowProcW(window, message, wparam, lparam);
  }

  void Recall() {
    const LRESULT index = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    const auto item = static_cast<WPARAM>(index);
    // LB_GETTEXT takes no buffer size, so the room must be measured first, terminator included.
    std::wstring text(static_cast<std::size_t>(SendMessageW(list_, LB_GETTEXTLEN, item, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(list_, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()))));
    SetWindowTextW(box_, text.c_str());
  }

  HWND box_ = nullptr;
  HWND window_ = nullptr;
  HWND list_ = nullptr;
};

}  // namespace bench
