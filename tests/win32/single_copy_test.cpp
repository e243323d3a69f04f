// One copy per user and session: the mutex that another user's copy in the same
// session holds is not this user's; and the activation message of a later copy
// passes the filter of an elevated running copy.
#include "win32/single_copy.h"

#include <gtest/gtest.h>
#include <windows.h>
// sddl.h needs the types of windows.h.
#include <sddl.h>

#include <string>

#include "win32/app_window.h"
#include "win32/handles.h"
#include "win32/toolkit.h"

namespace quorvast::win32 {
namespace {

// `own` is read at run time, since the SID in it differs from user to user. The inner block closes
// both foreign handles and ends its toolkit before a mutex named `own` is created, so the two
// claims are tested apart: the first must succeed beside the foreign names, the second must fail.
TEST(SingleCopyMutex, AnotherUsersCopyInTheSessionIsNotThisUsers) {
  const std::wstring own = SingleCopyMutexName();
  // rfind with start 0 can match only at the very front, so this is a starts-with test.
  ASSERT_EQ(own.rfind(L"Local\\Quorvast.SingleCopy.S-1-", 0), 0u) << "the session's, with the user's SID";
  {
    // An older copy's name, and another user's.
    const UniqueHandle older(CreateMutexW(nullptr, FALSE, L"Local\\Quorvast.SingleCopy"));
    const UniqueHandle other_user(CreateMutexW(nullptr, FALSE, L"Local\\Quorvast.SingleCopy.S-1-5-21-1-2-3-1001"));
    ASSERT_TRUE(older && other_user);
    Win32Toolkit toolkit;
    EXPECT_TRUE(toolkit.ClaimSingleCopy());
  }
  // FALSE leaves the mutex unowned: the refusal below has to come from the name existing, not from
  // someone holding the lock.
  const UniqueHandle running(CreateMutexW(nullptr, FALSE, own.c_str()));
  ASSERT_TRUE(running);
  Win32Toolkit toolkit;
  EXPECT_FALSE(toolkit.ClaimSingleCopy()) << "this user's copy runs";
}

// A copy that runs elevated holds a mutex that a normal start may not open: that is a
// running copy too. Here a mutex that grants only the right to wait for it stands in.
TEST(SingleCopyMutex, AMutexThisCopyMayNotOpenIsARunningCopys) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const UniqueHandle running(CreateMutexW(&attributes, FALSE, SingleCopyMutexName().c_str()));
  LocalFree(descriptor);
  ASSERT_TRUE(running);
  ASSERT_EQ(CreateMutexW(nullptr, FALSE, SingleCopyMutexName().c_str()), nullptr) << "Wine grants no more";
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  Win32Toolkit toolkit;
  EXPECT_FALSE(toolkit.ClaimSingleCopy());
}

// What the stand-ins of the system's filter functions were asked.
struct FilterCalls {
  int for_window = 0;
  int for_process = 0;
  HWND window = nullptr;
  UINT message = 0;
  DWORD action = 0;
};
FilterCalls calls;

// Returns TRUE like its process-wide sibling, so a false result can only come from having neither
// function to call.
BOOL WINAPI AllowForWindow(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
  ++calls.for_window;
  calls.window = window;
  calls.message = message;
  calls.action = action;
  return TRUE;
}

BOOL WINAPI AllowForProcess(UINT message, DWORD action) {
  ++calls.for_process;
  calls.message = message;
  calls.action = action;
  return TRUE;
}

TEST(ActivationMessageFilter, LetsTheMessageThroughForTheWindowWhereTheSystemCan) {
  const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  const struct {
    const char* system;
    MessageFilterFunctions functions;
    bool let_through;
    int for_window;
    int for_process;
    DWORD action;
  } cases[] = {
      {"7 and later", {AllowForWindow, AllowForProcess}, true, 1, 0, MSGFLT_ALLOW},
      {"Vista", {nullptr, AllowForProcess}, true, 0, 1, MSGFLT_ADD},
      {"without the filter", {nullptr, nullptr}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    calls = {};
    EXPECT_EQ(LetMessageThrough(window, kActivateBoxMessage, c.functions), c.let_through) << c.system;
    EXPECT_EQ(calls.for_window, c.for_window) << c.system;
    EXPECT_EQ(calls.for_process, c.for_process) << c.system;
    // The process-wide function takes no window, so in the Vista row for_window is 0 and the
    // recorded window stays null, while message and action are still filled in.
    EXPECT_EQ(calls.window, c.for_window != 0 ? window : nullptr) << c.system;
    EXPECT_EQ(calls.message, c.let_through ? kActivateBoxMessage : 0u) << c.system;
    EXPECT_EQ(calls.action, c.action) << c.system;
  }
}

TEST(ActivationMessageFilter, TheSystemsOwnFunctionsTakeTheAppWindow) {
  Win32Toolkit toolkit;
  ASSERT_TRUE(toolkit.ClaimSingleCopy());
  const MessageFilterFunctions functions = SystemMessageFilterFunctions();
  ASSERT_NE(functions.allow_for_window, nullptr) << "every supported system has it";
  ASSERT_NE(functions.allow_for_process, nullptr);
  // A real window this time, because the system's per-window function refuses a handle that is not
  // a window of the calling process.
  const AppWindow app(kAppWindowClass, L"Quorvast test");
  ASSERT_NE(app.hwnd_, nullptr);
  EXPECT_TRUE(LetMessageThrough(app.hwnd_, kActivateBoxMessage, functions));
}

}  // namespace
}  // namespace quorvast::win32
