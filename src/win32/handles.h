// Owners for the handles the windows hold: each frees its handle exactly once.
#pragma once

#include <windows.h>

#include <utility>

namespace quorvast::win32 {

template <typename Handle, typename Traits>
class Unique {
 public:
  Unique() = default;
  explicit Unique(Handle handle) : handle_(handle) {}
  Unique(Unique&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, Traits::Invalid()));
    return *this;
  }
  ~Unique() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }
  void reset(Handle handle = Traits::Invalid()) {
    if (handle_ != Traits::Invalid()) Traits::Free(handle_);
    handle_ = handle;
  }
  Handle release() { return std::exchange(handle_, Traits::Invalid()); }

 private:
  Handle handle_ = Traits::Invalid();
};

struct KernelHandleTraits {
  static HANDLE Invalid() { return nullptr; }
  static void Free(HANDLE handle) { CloseHandle(handle); }
};
struct GdiObjectTraits {
  static HGDIOBJ Invalid() { return nullptr; }
  static void Free(HGDIOBJ object) { DeleteObject(object); }
};
struct IconTraits {
  static HICON Invalid() { return nullptr; }
  static void Free(HICON icon) { DestroyIcon(icon); }
};
struct MenuTraits {
  static HMENU Invalid() { return nullptr; }
  static void Free(HMENU menu) { DestroyMenu(menu); }
};
struct WindowTraits {
  static HWND Invalid() { return nullptr; }
  static void Free(HWND window) { DestroyWindow(window); }
};

// A search of FindFirstFile's.
struct FindTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Free(HANDLE search) { FindClose(search); }
};
using UniqueFind = Unique<HANDLE, FindTraits>;

struct ModuleTraits {
  static HMODULE Invalid() { return nullptr; }
  static void Free(HMODULE module) { FreeLibrary(module); }
};
// The device context of the whole screen, from GetDC(nullptr).
struct ScreenDcTraits {
  static HDC Invalid() { return nullptr; }
  static void Free(HDC dc) { ReleaseDC(nullptr, dc); }
};

using UniqueHandle = Unique<HANDLE, KernelHandleTraits>;
using UniqueGdiObject = Unique<HGDIOBJ, GdiObjectTraits>;
using UniqueIcon = Unique<HICON, IconTraits>;
using UniqueMenu = Unique<HMENU, MenuTraits>;
using UniqueWindow = Unique<HWND, WindowTraits>;
using UniqueModule = Unique<HMODULE, ModuleTraits>;
using UniqueScreenDc = Unique<HDC, ScreenDcTraits>;

// A registered window class, unregistered when the owner goes.
class WindowClass {
 public:
  WindowClass(const WNDCLASSEXW& description) : instance_(description.hInstance), name_(description.lpszClassName) {
    atom_ = RegisterClassExW(&description);
  }
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;
  ~WindowClass() {
    if (atom_ != 0) UnregisterClassW(name_, instance_);
  }
  bool registered() const { return atom_ != 0; }
  const wchar_t* name() const { return name_; }

 private:
  HINSTANCE instance_;
  const wchar_t* name_;
  ATOM atom_ = 0;
};

}  // namespace quorvast::win32
