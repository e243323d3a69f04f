// The never-shown window that owns the box's popup menu.
#pragma once

#include <windows.h>

#include <span>

#include "platform/toolkit.h"
#include "platform/win32/handles.h"

namespace quorvast::win32 {

inline constexpr wchar_t kMenuHolderClass[] = L"QuorvastMenuHolder";

class MenuHolderWindow final : public PopupMenuView {
 public:
  MenuHolderWindow(std::span<const MenuItemDesign> items, HWND owner, const wchar_t* window_class);
  ~MenuHolderWindow() override;
  MenuHolderWindow(const MenuHolderWindow&) = delete;
  MenuHolderWindow& operator=(const MenuHolderWindow&) = delete;

  // `owner` must be a CmdLineWindow, as it is cast without a check. Returns the picked item's id,
  // 0 when the menu closes without a choice.
  int Track(const CmdLineView& owner, MenuAnchor anchor) override;

  HWND hwnd() const { return hwnd_; }
  HMENU menu() const { return menu_.get(); }

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // The constructor does not assign this handle itself; HandleMessage and the destructor work on
  // what is stored here.
  HWND hwnd_ = nullptr;

 private:
  UniqueMenu menu_;
};

}  // namespace quorvast::win32
