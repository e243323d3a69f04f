// The Store applications of the shell's Applications folder (Windows 8 and later),
// which no Start-menu shortcut gives, read a few at a time on the window's thread,
// as the Start menu is.
#pragma once

#include <shobjidl.h>
#include <windows.h>

#include <cstddef>
#include <vector>

#include "platform/applications.h"
#include "win32/com_apartment.h"
#include "win32/system_library.h"

namespace quorvast::win32 {

// A bound on what a hostile folder can cost.
inline constexpr std::size_t kMostAppsFolderItems = 2000;

class StoreApplicationsReader {
 public:
  // Opens the folder's list of items. Where the system has no such folder, or
  // anything fails, the reader is at its end at once, with nothing. Enters COM on
  // this thread for the reader's life where it is not there already.
  StoreApplicationsReader();
  ~StoreApplicationsReader();
  StoreApplicationsReader(const StoreApplicationsReader&) = delete;
  StoreApplicationsReader& operator=(const StoreApplicationsReader&) = delete;

  // Takes the folder's next item: a Store application is kept, named by its display
  // name, its line "shell:AppsFolder\<its id>" (AddStoreApplication), without an
  // icon. False at the end of the items, or past kMostAppsFolderItems.
  bool ReadOne();
  // What was read so far.
  std::vector<Application>& applications() { return applications_; }

 private:
  using FreeTaskMemory = void(WINAPI*)(void*);

  ComApartment apartment_;
  SystemLibrary shell_{kShell32};
  SystemLibrary ole32_{L"ole32.dll"};
  FreeTaskMemory free_memory_ = nullptr;
  IEnumShellItems* items_ = nullptr;  // owned; none at the end
  std::size_t count_ = 0;
  std::vector<Application> applications_;
};

// The whole read at once.
std::vector<Application> StoreApplications();

}  // namespace quorvast::win32
