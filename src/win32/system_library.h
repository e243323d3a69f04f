// Functions of the system's own DLLs, found at run time: those of later Windows
// versions, which the program must do without on earlier ones, and those of the DLLs
// that only some commands need (the colour dialog's, the shell's), which a box that
// only sits on the desktop then never loads.
#pragma once

#include <windows.h>

#include "win32/handles.h"

namespace quorvast::win32 {

// A DLL of the system's own folder, never one that lies beside the program; nothing
// when it is missing.
UniqueModule LoadSystemLibrary(const wchar_t* file_name);

// The function `name` of `module`, or null where the module or the function is missing.
template <typename Function>
Function FunctionOf(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  // Through the one function type that converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The shell's DLL, which several owners load: its name once.
inline constexpr wchar_t kShell32[] = L"shell32.dll";

// A system DLL loaded at the first look-up of one of its functions, and kept loaded
// by its owner from then on.
class SystemLibrary {
 public:
  explicit SystemLibrary(const wchar_t* file_name) : file_name_(file_name) {}

  // The function `name`; null when the DLL or the function is missing.
  template <typename Function>
  Function Find(const char* name) {
    if (!tried_) {
      module_ = LoadSystemLibrary(file_name_);
      tried_ = true;
    }
    return FunctionOf<Function>(module_.get(), name);
  }

 private:
  const wchar_t* file_name_;
  UniqueModule module_;
  bool tried_ = false;
};

}  // namespace quorvast::win32
