/*
 * Builds a mutex name that differs from user to user, and lets a chosen message through the window
 * message filter. The name is a fixed text with the SID from the process's token appended; a
 * failure at any step of reading the SID leaves the fixed text alone. The filter functions are
 * looked up first and passed in, so LetMessageThrough works with whichever are present.
 */
#include "win32/single_copy.h"

#include <sddl.h>

#include <vector>

#include "win32/handles.h"
#include "win32/system_library.h"

namespace quorvast::win32 {
namespace {

constexpr wchar_t kSingleCopyMutex[] = L"Local\\Quorvast.SingleCopy";

// The user's SID as text ("S-1-5-21-..."); empty when the token does not tell.
std::wstring UserSid() {
  HANDLE token_handle = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token_handle)) return {};
  const UniqueHandle token(token_handle);
  DWORD size = 0;
  // Asked without a buffer, this call fails but sets the size needed, so the size is checked and
  // not the result.
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size < sizeof(TOKEN_USER)) return {};
  // TOKEN_USER's alignment: the SID's pointer is its first member.
  std::vector<void*> buffer(size / sizeof(void*) + 1);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(static_cast<TOKEN_USER*>(static_cast<void*>(buffer.data()))->User.Sid, &text)) {
    return {};
  }
  std::wstring sid(text);
  // The system allocated this text and the caller must free it; `sid` already holds a copy.
  LocalFree(text);
  return sid;
}

}  // namespace

std::wstring SingleCopyMutexName() {
  const std::wstring sid = UserSid();
  return sid.empty() ? kSingleCopyMutex : std::wstring(kSingleCopyMutex) + L"." + sid;
}

MessageFilterFunctions SystemMessageFilterFunctions() {
  // Loaded already: the program links user32.
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  MessageFilterFunctions functions;
  functions.allow_for_window = FunctionOf<decltype(functions.allow_for_window)>(user32, "ChangeWindowMessageFilterEx");
  functions.allow_for_process = FunctionOf<decltype(functions.allow_for_process)>(user32, "ChangeWindowMessageFilter");
  return functions;
}

bool LetMessageThrough(HWND window, UINT message, const MessageFilterFunctions& functions) {
  // The narrower function decides when present: its failure is returned, not followed by a try for
  // the whole process.
  if (functions.allow_for_window != nullptr) {
    return functions.allow_for_window(window, message, MSGFLT_ALLOW, nullptr) != FALSE;
  }
  if (functions.allow_for_process != nullptr) return functions.allow_for_process(message, MSGFLT_ADD) != FALSE;
  return false;
}

}  // namespace quorvast::win32
