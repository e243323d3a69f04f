// What keeps one copy of the box per user and session, and lets a later copy reach
// the running one.
#pragma once

#include <windows.h>

#include <string>

namespace quorvast::win32 {

// The name of the one-copy mutex: in the session's namespace (Local\), with the
// user's SID, so that another user's copy in the same session (started with
// "Run as") is not this user's. Without the SID when the process's token cannot be
// read: one copy per session then.
std::wstring SingleCopyMutexName();

// The system's functions that let a message through the filter that keeps the
// messages of a less privileged process from the windows of an elevated one.
struct MessageFilterFunctions {
  BOOL(WINAPI* allow_for_window)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT) = nullptr;  // 7 and later
  BOOL(WINAPI* allow_for_process)(UINT, DWORD) = nullptr;                            // Vista and later
};

// Those of this system (looked up at run time: none on a system without the filter).
MessageFilterFunctions SystemMessageFilterFunctions();

// Lets `message` reach `window` from any process of the desktop: for `window` alone
// where the system can, else for the whole process. False when neither function is
// there (no filter to pass) or the call failed.
bool LetMessageThrough(HWND window, UINT message, const MessageFilterFunctions& functions);

}  // namespace quorvast::win32
