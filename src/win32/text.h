// UTF-8 inside the program, UTF-16 at the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace quorvast::win32 {

// Invalid UTF-8 becomes U+FFFD; an unpaired surrogate in UTF-16 likewise.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace quorvast::win32
