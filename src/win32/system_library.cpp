/*
 * Loads a library by its full path in the system folder, bypassing the usual search; a failure
 * gives an empty module.
 */
#include "win32/system_library.h"

#include <string>

namespace quorvast::win32 {

UniqueModule LoadSystemLibrary(const wchar_t* file_name) {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return UniqueModule();
  path.resize(length);
  path += L'\\';
  path += file_name;
  return UniqueModule(LoadLibraryW(path.c_str()));
}

}  // namespace quorvast::win32
