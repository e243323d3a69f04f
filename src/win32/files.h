// Whole files on Windows: CreateFileW, ReadFile, WriteFile, FlushFileBuffers, MoveFileExW.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/files.h"
#include "win32/handles.h"

namespace quorvast::win32 {

// The system calls that reading and replacing a file make, one method each, so that
// a test can make any one of them fail. Each behaves as the function of its name.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  // CreateFileW, with no security attributes and no template.
  virtual HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes) const;
  virtual BOOL Read(HANDLE file, void* buffer, DWORD size, DWORD* read) const;          // ReadFile
  virtual BOOL Write(HANDLE file, const void* data, DWORD size, DWORD* written) const;  // WriteFile
  virtual BOOL Flush(HANDLE file) const;                                                // FlushFileBuffers
  virtual BOOL Close(HANDLE file) const;                                                // CloseHandle
  virtual BOOL Move(const wchar_t* from, const wchar_t* to, DWORD flags) const;         // MoveFileExW
  // Sleep: the wait before a refused replace is tried again.
  virtual void Wait(DWORD milliseconds) const;
};

// The name, without its namespace, of the mutex that keeps apart the writers of the
// file at `path`: the same for every name of the file (short or long, in any case).
std::wstring WriteLockName(const std::wstring& path);

// Makes or opens a mutex as CreateMutexExW does, not owned.
using CreateMutexCall = HANDLE(WINAPI*)(SECURITY_ATTRIBUTES* attributes, const wchar_t* name, DWORD access);
HANDLE WINAPI CreateLockMutex(SECURITY_ATTRIBUTES* attributes, const wchar_t* name, DWORD access);

// The write lock's mutex `name`, made or opened through `create`, with the rights to
// wait for it and let it go: in the global namespace, which the copies of every
// session and every user share (the console and a remote desktop on one %APPDATA%;
// users who share a writable program folder), and which every user may so open; in
// the session's (Local\) where the global one is refused. Null when neither is had.
UniqueHandle OpenWriteLock(const std::wstring& name, CreateMutexCall create = CreateLockMutex);

class Win32Files final : public Files {
 public:
  explicit constexpr Win32Files(const FileCalls& calls) : calls_(calls) {}

  FileRead Read(const std::string& path) const override;
  FileRead ReadStart(const std::string& path, std::size_t most_bytes) const override;
  bool Replace(const std::string& path, std::string_view bytes) const override;
  ReplaceOutcome ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                    const std::function<bool()>& unchanged, LockHeld held) const override;
  std::vector<std::string> LeftNewFiles(const std::string& path) const override;
  // The mutex of OpenWriteLock named after the file's full path (a link followed),
  // which an ending holder gives up with its end: no lock file is left beside the file.
  bool WhileLocked(const std::string& path, const std::function<bool()>& work) const override;
  // The folders of the system are the Windows folder and those that the environment
  // names ProgramFiles, ProgramFiles(x86) and ProgramW6432, each compared as its
  // full, long path without regard to case.
  bool IsUsersOwnPlace(const std::string& path) const override;
  bool IsForeignLink(const std::string&) const override { return false; }
  bool OthersMayChange(const std::string& folder) const override;
  // A folder at the root of a drive ends with its backslash already: "C:\".
  std::string PathIn(std::string_view folder, std::string_view name) const override;
  // By making a hidden file there that goes when it is closed: what the folder allows a
  // user is its security's to say, and only trying tells.
  bool FolderTakesNewFile(const std::string& folder) const override;
  bool MakeFolders(const std::string& folder) const override;

 private:
  // Writes `bytes` to a new file beside `target` with `attributes`, flushed to the disk;
  // the new file's path, or nothing when a step fails (and nothing is left).
  std::optional<std::wstring> WriteFresh(const std::wstring& target, std::string_view bytes, DWORD attributes) const;
  // Moves `fresh` over `target`, trying again for about a second while it is refused.
  bool MoveOver(const std::wstring& fresh, const std::wstring& target) const;
  // Replace, and ReplaceIfUnchanged when `unchanged` is given.
  ReplaceOutcome ReplaceWith(const std::string& path, std::string_view bytes, const std::function<bool()>* unchanged,
                             LockHeld held) const;
  // Removes the new files of `target` that this process or one that no longer runs left.
  void RemoveLeftNewFiles(const std::wstring& target) const;

  const FileCalls& calls_;
};

}  // namespace quorvast::win32
