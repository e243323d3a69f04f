#!/bin/bash
# quorvast.exe as Windows 7 SP1's loader sees it: every function in its import table
# is one the program is known to need and one that Windows 7 SP1 has; the subsystem
# version asks for no later Windows; the manifest names the systems it supports and
# keeps its DPI declarations.
# Usage: tests/win32/import_table.sh PROGRAM OBJDUMP
#
# The list below holds each function the program may import, with the first Windows
# that has it. A function not on the list fails the test with its name: add it, with
# its minimum and where that comes from. A function of a later Windows than 7 fails
# too: call it through a run-time lookup with a fallback (as dpi.cpp does), or a
# function that Windows 7 has. Entries for later systems stay on the list so that
# the failure says what the function needs.
#
# Minimums: nt4, 2000, xp, vista and 7 are on Windows 7 SP1; 8, 8.1, 10-1607 and
# 10-1703 are not.
# Where a minimum comes from:
#   learn  Microsoft Learn, the function's reference page: Requirements, "Minimum
#          supported client".
#   crt    msvcrt.dll, Windows' own C runtime: mingw-w64's list of its exports
#          (mingw-w64-crt/lib-common/msvcrt.def.in), grouped by the Windows release
#          that first shipped each; nt4 is the set of Windows NT 4.0 and Visual C++ 4.2.
set -euo pipefail
program=$1
objdump=$2

known_imports() {
  cat <<'EOF'
# dll          function                        minimum  source
advapi32.dll   ConvertSidToStringSidW          2000     learn
advapi32.dll   ConvertStringSecurityDescriptorToSecurityDescriptorW xp       learn
advapi32.dll   GetAce                          xp       learn
advapi32.dll   GetNamedSecurityInfoW           xp       learn
advapi32.dll   GetTokenInformation             xp       learn
advapi32.dll   IsWellKnownSid                  xp       learn
advapi32.dll   OpenProcessToken                xp       learn
advapi32.dll   RegCloseKey                     2000     learn
advapi32.dll   RegEnumKeyExW                   2000     learn
advapi32.dll   RegOpenKeyExW                   2000     learn
comctl32.dll   DefSubclassProc                 xp       learn
comctl32.dll   ImageList_Draw                  2000     learn
comctl32.dll   InitCommonControlsEx            2000     learn
comctl32.dll   RemoveWindowSubclass            xp       learn
comctl32.dll   SetWindowSubclass               xp       learn
comdlg32.dll   ChooseColorW                    2000     learn
gdi32.dll      CreateFontIndirectW             2000     learn
gdi32.dll      CreateSolidBrush                2000     learn
gdi32.dll      DeleteObject                    2000     learn
gdi32.dll      GetDeviceCaps                   2000     learn
gdi32.dll      GetStockObject                  2000     learn
gdi32.dll      SetBkColor                      2000     learn
gdi32.dll      SetTextColor                    2000     learn
kernel32.dll   AcquireSRWLockExclusive         vista    learn
kernel32.dll   AddVectoredExceptionHandler     xp       learn
kernel32.dll   CloseHandle                     2000     learn
kernel32.dll   CompareStringOrdinal            vista    learn
kernel32.dll   CreateDirectoryW                xp       learn
kernel32.dll   CreateEventA                    xp       learn
kernel32.dll   CreateEventW                    xp       learn
kernel32.dll   CreateFile2                     8        learn
kernel32.dll   CreateFileA                     xp       learn
kernel32.dll   CreateFileW                     xp       learn
kernel32.dll   CreateHardLinkW                 xp       learn
kernel32.dll   CreateMutexExW                  vista    learn
kernel32.dll   CreateMutexW                    xp       learn
kernel32.dll   CreateSemaphoreA                xp       learn
kernel32.dll   CreateSemaphoreW                xp       learn
kernel32.dll   CreateThread                    xp       learn
kernel32.dll   DeleteCriticalSection           xp       learn
kernel32.dll   DeleteFileW                     xp       learn
kernel32.dll   DuplicateHandle                 2000     learn
kernel32.dll   EnterCriticalSection            xp       learn
kernel32.dll   ExitProcess                     xp       learn
kernel32.dll   ExpandEnvironmentStringsW       xp       learn
kernel32.dll   FindClose                       xp       learn
kernel32.dll   FindFirstFileExW                xp       learn
kernel32.dll   FindFirstFileW                  xp       learn
kernel32.dll   FindFirstVolumeW                xp       learn
kernel32.dll   FindNextFileW                   xp       learn
kernel32.dll   FindNextVolumeW                 xp       learn
kernel32.dll   FindVolumeClose                 xp       learn
kernel32.dll   FlushFileBuffers                xp       learn
kernel32.dll   FormatMessageA                  xp       learn
kernel32.dll   FormatMessageW                  xp       learn
kernel32.dll   FreeLibrary                     xp       learn
kernel32.dll   GetCurrentProcess               xp       learn
kernel32.dll   GetCurrentProcessId             xp       learn
kernel32.dll   GetCurrentThread                xp       learn
kernel32.dll   GetCurrentThreadId              xp       learn
kernel32.dll   GetDiskFreeSpaceExW             xp       learn
kernel32.dll   GetDriveTypeW                   xp       learn
kernel32.dll   GetEnvironmentVariableW         xp       learn
kernel32.dll   GetFileAttributesExW            xp       learn
kernel32.dll   GetFileAttributesW              xp       learn
kernel32.dll   GetFileInformationByHandle      xp       learn
kernel32.dll   GetFileSizeEx                   xp       learn
kernel32.dll   GetFileType                     xp       learn
kernel32.dll   GetFinalPathNameByHandleW       vista    learn
kernel32.dll   GetFullPathNameW                xp       learn
kernel32.dll   GetHandleInformation            2000     learn
kernel32.dll   GetLastError                    xp       learn
kernel32.dll   GetLocaleInfoW                  2000     learn
kernel32.dll   GetLongPathNameW                xp       learn
kernel32.dll   GetModuleFileNameW              xp       learn
kernel32.dll   GetModuleHandleA                xp       learn
kernel32.dll   GetModuleHandleW                xp       learn
kernel32.dll   GetPrivateProfileStringW        2000     learn
kernel32.dll   GetProcAddress                  xp       learn
kernel32.dll   GetProcessAffinityMask          xp       learn
kernel32.dll   GetShortPathNameW               2000     learn
kernel32.dll   GetStartupInfoA                 xp       learn
kernel32.dll   GetSystemDirectoryW             xp       learn
kernel32.dll   GetSystemTimeAsFileTime         2000     learn
kernel32.dll   GetSystemTimePreciseAsFileTime  8        learn
kernel32.dll   GetSystemWindowsDirectoryW      2000     learn
kernel32.dll   GetTempPathW                    xp       learn
kernel32.dll   GetThreadContext                xp       learn
kernel32.dll   GetThreadPriority               xp       learn
kernel32.dll   GetTickCount                    2000     learn
kernel32.dll   GetTickCount64                  vista    learn
kernel32.dll   GetUserDefaultUILanguage        2000     learn
kernel32.dll   GetVolumeInformationW           xp       learn
kernel32.dll   GetVolumePathNameW              xp       learn
kernel32.dll   InitializeCriticalSection       xp       learn
kernel32.dll   InitializeSRWLock               vista    learn
kernel32.dll   IsDBCSLeadByteEx                2000     learn
kernel32.dll   IsDebuggerPresent               xp       learn
kernel32.dll   IsWow64Process                  xp       learn
kernel32.dll   LCMapStringW                    2000     learn
kernel32.dll   LeaveCriticalSection            xp       learn
kernel32.dll   LoadLibraryA                    xp       learn
kernel32.dll   LoadLibraryW                    xp       learn
kernel32.dll   LocalFree                       xp       learn
kernel32.dll   MoveFileExW                     xp       learn
kernel32.dll   MulDiv                          2000     learn
kernel32.dll   MultiByteToWideChar             2000     learn
kernel32.dll   OpenProcess                     xp       learn
kernel32.dll   OutputDebugStringA              2000     learn
kernel32.dll   QueryPerformanceCounter         2000     learn
kernel32.dll   QueryPerformanceFrequency       2000     learn
kernel32.dll   RaiseException                  xp       learn
kernel32.dll   ReadFile                        xp       learn
kernel32.dll   ReleaseMutex                    xp       learn
kernel32.dll   ReleaseSemaphore                xp       learn
kernel32.dll   ReleaseSRWLockExclusive         vista    learn
kernel32.dll   RemoveDirectoryW                xp       learn
kernel32.dll   RemoveVectoredExceptionHandler  xp       learn
kernel32.dll   ReplaceFileW                    xp       learn
kernel32.dll   ResetEvent                      xp       learn
kernel32.dll   ResumeThread                    xp       learn
kernel32.dll   SetEndOfFile                    xp       learn
kernel32.dll   SetEnvironmentVariableW         xp       learn
kernel32.dll   SetEvent                        xp       learn
kernel32.dll   SetFileAttributesW              xp       learn
kernel32.dll   SetFilePointer                  xp       learn
kernel32.dll   SetFilePointerEx                xp       learn
kernel32.dll   SetLastError                    xp       learn
kernel32.dll   SetProcessAffinityMask          xp       learn
kernel32.dll   SetThreadContext                xp       learn
kernel32.dll   SetThreadDescription            10-1607  learn
kernel32.dll   SetThreadPriority               xp       learn
kernel32.dll   SetUnhandledExceptionFilter     xp       learn
kernel32.dll   Sleep                           xp       learn
kernel32.dll   SleepConditionVariableSRW       vista    learn
kernel32.dll   SuspendThread                   xp       learn
kernel32.dll   TlsAlloc                        xp       learn
kernel32.dll   TlsFree                         xp       learn
kernel32.dll   TlsGetValue                     xp       learn
kernel32.dll   TlsSetValue                     xp       learn
kernel32.dll   TryEnterCriticalSection         xp       learn
kernel32.dll   VirtualProtect                  xp       learn
kernel32.dll   VirtualQuery                    xp       learn
kernel32.dll   WaitForMultipleObjects          xp       learn
kernel32.dll   WaitForSingleObject             xp       learn
kernel32.dll   WaitOnAddress                   8        learn
kernel32.dll   WakeAllConditionVariable        vista    learn
kernel32.dll   WakeByAddressAll                8        learn
kernel32.dll   WideCharToMultiByte             2000     learn
kernel32.dll   WriteFile                       xp       learn
ole32.dll      CoCreateInstance                2000     learn
ole32.dll      CoInitializeEx                  2000     learn
ole32.dll      CoTaskMemFree                   2000     learn
ole32.dll      CoUninitialize                  2000     learn
oleaut32.dll   SysAllocStringLen               2000     learn
oleaut32.dll   VariantInit                     2000     learn
shcore.dll     GetDpiForMonitor                8.1      learn
shell32.dll    SHGetFolderPathW                xp       learn
shell32.dll    ShellExecuteExW                 xp       learn
shell32.dll    ShellExecuteW                   xp       learn
shlwapi.dll    SHAutoComplete                  2000     learn
# user32's MOD_NOREPEAT for RegisterHotKey is Windows 7's (not Vista's): learn.
user32.dll     AdjustWindowRectEx              2000     learn
user32.dll     AdjustWindowRectExForDpi        10-1607  learn
user32.dll     AllowSetForegroundWindow        2000     learn
user32.dll     AppendMenuW                     2000     learn
user32.dll     BringWindowToTop                2000     learn
user32.dll     CharLowerBuffW                  2000     learn
user32.dll     CreatePopupMenu                 2000     learn
user32.dll     CreateWindowExW                 2000     learn
user32.dll     DefWindowProcW                  2000     learn
user32.dll     DestroyIcon                     2000     learn
user32.dll     DestroyMenu                     2000     learn
user32.dll     DestroyWindow                   2000     learn
user32.dll     DispatchMessageW                2000     learn
user32.dll     DrawTextW                       2000     learn
user32.dll     EnableWindow                    2000     learn
user32.dll     EqualRect                       2000     learn
user32.dll     FillRect                        2000     learn
user32.dll     FindWindowExW                   2000     learn
user32.dll     FindWindowW                     2000     learn
user32.dll     GetCursorPos                    2000     learn
user32.dll     GetDC                           2000     learn
user32.dll     GetDpiForSystem                 10-1607  learn
user32.dll     GetDpiForWindow                 10-1607  learn
user32.dll     GetFocus                        2000     learn
user32.dll     GetForegroundWindow             2000     learn
user32.dll     GetKeyState                     2000     learn
user32.dll     GetLastActivePopup              2000     learn
user32.dll     GetMessageW                     2000     learn
user32.dll     GetMonitorInfoW                 2000     learn
user32.dll     GetQueueStatus                  2000     learn
user32.dll     GetSysColor                     2000     learn
user32.dll     GetSysColorBrush                2000     learn
user32.dll     GetSystemMetrics                2000     learn
user32.dll     GetWindowLongW                  2000     learn
user32.dll     GetWindowRect                   2000     learn
user32.dll     GetWindowTextLengthW            2000     learn
user32.dll     GetWindowTextW                  2000     learn
user32.dll     GetWindowThreadProcessId        2000     learn
user32.dll     InvalidateRect                  2000     learn
user32.dll     IsDialogMessageW                2000     learn
user32.dll     IsIconic                        2000     learn
user32.dll     IsWindowEnabled                 2000     learn
user32.dll     IsWindowVisible                 2000     learn
user32.dll     KillTimer                       2000     learn
user32.dll     LoadCursorW                     2000     learn
user32.dll     LoadImageW                      2000     learn
user32.dll     MapWindowPoints                 2000     learn
user32.dll     MessageBoxW                     2000     learn
user32.dll     MonitorFromRect                 2000     learn
user32.dll     MonitorFromWindow               2000     learn
user32.dll     MoveWindow                      2000     learn
user32.dll     NotifyWinEvent                  2000     learn
user32.dll     PeekMessageW                    2000     learn
user32.dll     PostMessageW                    2000     learn
user32.dll     RegisterClassExW                2000     learn
user32.dll     RegisterHotKey                  2000     learn
user32.dll     ReleaseCapture                  2000     learn
user32.dll     ReleaseDC                       2000     learn
user32.dll     SendMessageTimeoutW             2000     learn
user32.dll     SendMessageW                    2000     learn
user32.dll     SetFocus                        2000     learn
user32.dll     SetForegroundWindow             2000     learn
user32.dll     SetProcessDpiAwarenessContext   10-1703  learn
user32.dll     SetTimer                        2000     learn
user32.dll     SetWindowLongW                  2000     learn
user32.dll     SetWindowPos                    2000     learn
user32.dll     SetWindowTextW                  2000     learn
user32.dll     ShowWindow                      2000     learn
user32.dll     SystemParametersInfoForDpi      10-1607  learn
user32.dll     SystemParametersInfoW           2000     learn
user32.dll     TrackPopupMenuEx                2000     learn
user32.dll     TranslateMessage                2000     learn
user32.dll     UnregisterClassW                2000     learn
user32.dll     UnregisterHotKey                2000     learn
user32.dll     UpdateWindow                    2000     learn
# The C runtime, as the toolchain's own start-up code and libstdc++ use it.
msvcrt.dll     __getmainargs                   nt4      crt
msvcrt.dll     __initenv                       nt4      crt
msvcrt.dll     __mb_cur_max                    nt4      crt
msvcrt.dll     __p__acmdln                     nt4      crt
msvcrt.dll     __p__commode                    nt4      crt
msvcrt.dll     __p__fmode                      nt4      crt
msvcrt.dll     __set_app_type                  nt4      crt
msvcrt.dll     __setusermatherr                nt4      crt
msvcrt.dll     _amsg_exit                      nt4      crt
msvcrt.dll     _assert                         nt4      crt
msvcrt.dll     _beginthreadex                  nt4      crt
msvcrt.dll     _cexit                          nt4      crt
msvcrt.dll     _close                          nt4      crt
msvcrt.dll     _endthreadex                    nt4      crt
msvcrt.dll     _errno                          nt4      crt
msvcrt.dll     _fdopen                         nt4      crt
msvcrt.dll     _fileno                         nt4      crt
msvcrt.dll     _findclose                      nt4      crt
msvcrt.dll     _fstat64                        2000     crt
msvcrt.dll     _get_osfhandle                  nt4      crt
msvcrt.dll     _initterm                       nt4      crt
msvcrt.dll     _iob                            nt4      crt
msvcrt.dll     _lseeki64                       nt4      crt
msvcrt.dll     _onexit                         nt4      crt
msvcrt.dll     _read                           nt4      crt
msvcrt.dll     _setjmp3                        nt4      crt
msvcrt.dll     _strdup                         nt4      crt
msvcrt.dll     _telli64                        nt4      crt
msvcrt.dll     _ultoa                          nt4      crt
msvcrt.dll     _vsnprintf                      nt4      crt
msvcrt.dll     _vsnwprintf                     nt4      crt
msvcrt.dll     _wchdir                         nt4      crt
msvcrt.dll     _wchmod                         nt4      crt
msvcrt.dll     _wfindfirst                     nt4      crt
msvcrt.dll     _wfindnext                      nt4      crt
msvcrt.dll     _wfopen                         nt4      crt
msvcrt.dll     _wfullpath                      nt4      crt
msvcrt.dll     _wgetcwd                        nt4      crt
msvcrt.dll     _wmkdir                         nt4      crt
msvcrt.dll     _wopen                          nt4      crt
msvcrt.dll     _wremove                        nt4      crt
msvcrt.dll     _wrename                        nt4      crt
msvcrt.dll     _write                          nt4      crt
msvcrt.dll     _wstat64                        2000     crt
msvcrt.dll     _wunlink                        nt4      crt
msvcrt.dll     _wutime                         nt4      crt
msvcrt.dll     abort                           nt4      crt
msvcrt.dll     atoi                            nt4      crt
msvcrt.dll     calloc                          nt4      crt
msvcrt.dll     exit                            nt4      crt
msvcrt.dll     fclose                          nt4      crt
msvcrt.dll     fflush                          nt4      crt
msvcrt.dll     fopen                           nt4      crt
msvcrt.dll     fprintf                         nt4      crt
msvcrt.dll     fputc                           nt4      crt
msvcrt.dll     fputs                           nt4      crt
msvcrt.dll     fread                           nt4      crt
msvcrt.dll     free                            nt4      crt
msvcrt.dll     fseek                           nt4      crt
msvcrt.dll     ftell                           nt4      crt
msvcrt.dll     fwrite                          nt4      crt
msvcrt.dll     getenv                          nt4      crt
msvcrt.dll     iswctype                        nt4      crt
msvcrt.dll     ldexp                           nt4      crt
msvcrt.dll     localeconv                      nt4      crt
msvcrt.dll     longjmp                         nt4      crt
msvcrt.dll     malloc                          nt4      crt
msvcrt.dll     mbstowcs                        nt4      crt
msvcrt.dll     memchr                          nt4      crt
msvcrt.dll     memcmp                          nt4      crt
msvcrt.dll     memcpy                          nt4      crt
msvcrt.dll     memmove                         nt4      crt
msvcrt.dll     memset                          nt4      crt
msvcrt.dll     printf                          nt4      crt
msvcrt.dll     qsort                           nt4      crt
msvcrt.dll     realloc                         nt4      crt
msvcrt.dll     setlocale                       nt4      crt
msvcrt.dll     setvbuf                         nt4      crt
msvcrt.dll     signal                          nt4      crt
msvcrt.dll     sprintf                         nt4      crt
msvcrt.dll     strchr                          nt4      crt
msvcrt.dll     strcmp                          nt4      crt
msvcrt.dll     strcoll                         nt4      crt
msvcrt.dll     strerror                        nt4      crt
msvcrt.dll     strftime                        nt4      crt
msvcrt.dll     strlen                          nt4      crt
msvcrt.dll     strncmp                         nt4      crt
msvcrt.dll     strtod                          nt4      crt
msvcrt.dll     strtol                          nt4      crt
msvcrt.dll     strtoul                         nt4      crt
msvcrt.dll     strxfrm                         nt4      crt
msvcrt.dll     time                            nt4      crt
msvcrt.dll     towlower                        nt4      crt
msvcrt.dll     towupper                        nt4      crt
msvcrt.dll     vfprintf                        nt4      crt
msvcrt.dll     wcscat                          nt4      crt
msvcrt.dll     wcscmp                          nt4      crt
msvcrt.dll     wcscoll                         nt4      crt
msvcrt.dll     wcscpy                          nt4      crt
msvcrt.dll     wcsftime                        nt4      crt
msvcrt.dll     wcslen                          nt4      crt
msvcrt.dll     wcstombs                        nt4      crt
msvcrt.dll     wcsxfrm                         nt4      crt
EOF
}

# DLLs the program loads at their first use (system_library.h), never at its start:
# under Wine each imported DLL is loaded and started with the process, and COM's pull
# in combase and rpcrt4, which a box that only sits on the desktop never needs.
loaded_at_first_use=(comdlg32.dll ole32.dll oleacc.dll oleaut32.dll shcore.dll shell32.dll shlwapi.dll)

# The supportedOS ids of Windows 7, 8, 8.1 and 10/11, as the compatibility manifest
# names them (learn: "Application manifests", the compatibility element).
supported_os_ids=(
  35138b9a-5d96-4fbd-8e2d-a2440225f93a
  4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38
  1f676c76-80e1-4239-95bb-83d0f6d0da78
  8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a
)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

headers=$("$objdump" -p "$program")

# "dll function" for every import, the DLL's name in lower case; an import by
# ordinal has "#" and its ordinal for a name. Older binutils list "vma: Hint/Ord
# Member-Name", newer ones "vma: Ordinal Hint Member-Name".
imports=$(awk '
  /^\tDLL Name: / { dll = tolower($3); next }
  /^\tvma:/ { name_field = /Ordinal/ ? 4 : 3; ordinal_field = 2; next }
  /^[^\t ]/ { dll = "" }
  dll != "" && /^\t[0-9a-f]+[\t ]/ {
    name = $name_field
    print dll, (name == "" || name == "<none>") ? "#" $ordinal_field : name
  }
' <<<"$headers" | sort -u)
[ -n "$imports" ] || fail "no imports found in $program"

# For each import that fails: "unlisted DLL!FUNCTION" or "later DLL!FUNCTION MINIMUM SOURCE".
verdicts=$(awk '
  NR == FNR {
    if (NF >= 4 && $1 !~ /^#/) { minimum[$1 " " $2] = $3; source[$1 " " $2] = $4 }
    next
  }
  !(($1 " " $2) in minimum) { print "unlisted", $1 "!" $2; next }
  minimum[$1 " " $2] !~ /^(nt4|2000|xp|vista|7)$/ { print "later", $1 "!" $2, minimum[$1 " " $2], source[$1 " " $2] }
' <(known_imports) - <<<"$imports")
while read -r verdict name minimum source; do
  case "$verdict" in
    unlisted) fail "$name is imported but not on the list: add it with its minimum Windows and where that comes from" ;;
    later) fail "$name needs Windows ${minimum/-/ version } ($source), later than Windows 7 SP1: look it up at run time" ;;
  esac
done <<<"$verdicts"

for dll in "${loaded_at_first_use[@]}"; do
  functions=$(awk -v dll="$dll" '$1 == dll { print $2 }' <<<"$imports" | tr '\n' ' ')
  [ -z "$functions" ] || fail "$dll is imported (${functions% }), so it is loaded at every start: look it up at its first use"
done

# The loader refuses a program that asks for a later subsystem than the system's own
# (Windows 7 is 6.1).
major=$(awk '$1 == "MajorSubsystemVersion" { print $2 }' <<<"$headers")
minor=$(awk '$1 == "MinorSubsystemVersion" { print $2 }' <<<"$headers")
[ -n "$major" ] && [ -n "$minor" ] || fail "no subsystem version in the headers"
if [ -n "$major" ] && { [ "$major" -gt 6 ] || { [ "$major" -eq 6 ] && [ "$minor" -gt 1 ]; }; }; then
  fail "the program asks for subsystem version $major.$minor, later than Windows 7's 6.1"
fi

# The manifest lies in the program's resources as UTF-8 text.
for id in "${supported_os_ids[@]}"; do
  grep -aq "<supportedOS Id=\"{$id}\"/>" "$program" || fail "the manifest does not declare supportedOS $id"
done
grep -aq '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' "$program" ||
  fail "the manifest lost its dpiAware declaration"
grep -aq '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' "$program" ||
  fail "the manifest lost its dpiAwareness declaration"

if [ "$failures" -gt 0 ]; then
  echo "import_table: $failures failures" >&2
  exit 1
fi
echo "import_table: passed ($(wc -l <<<"$imports") imports, all on Windows 7 SP1)"
