// The history window on Windows: a fixed tool window holding the list List1.
#pragma once

#include <windows.h>

#include "platform/history_view.h"
#include "win32/dpi.h"
#include "win32/handles.h"

namespace quorvast::win32 {

inline constexpr int kList1Id = 1100;
inline constexpr wchar_t kHistoryClass[] = L"QuorvastHistory";

class HistoryWindow final : public HistoryView {
 public:
  // `top_left` is at the screen's scale, the system DPI; `caption` is kHistory's in
  // the user's language.
  HistoryWindow(HistoryEvents& events, HWND owner, const wchar_t* window_class, TwipPoint top_left,
                const DpiSupport& dpi_support, std::string_view caption);
  ~HistoryWindow() override;
  HistoryWindow(const HistoryWindow&) = delete;
  HistoryWindow& operator=(const HistoryWindow&) = delete;

  void Append(std::string_view line) override;
  int Count() const override;
  std::string EntryAt(int index) const override;
  int SelectedIndex() const override;
  void Show() override;

  HWND hwnd() const { return hwnd_; }
  HWND list1() const { return list1_; }

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;

 private:
  static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

  // Enter on the selected line recalls it as a double-click does; Escape closes the
  // window as its close box does. The list's own answer to WM_VKEYTOITEM.
  LRESULT OnListKey(WORD key);
  // Sizes the window for its inner area and places the list, for dpi_.
  void LayOut();
  // The list alone, with the message font at dpi_; the window keeps its size.
  void LayOutList();

  HistoryEvents& events_;
  const DpiSupport& dpi_support_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  HWND list1_ = nullptr;
  UniqueGdiObject font_;
};

}  // namespace quorvast::win32
