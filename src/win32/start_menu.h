// The Start menu's shortcuts as the desktop's applications on Windows: the .lnk and
// .url files of the user's and all users' Programs folders and their subfolders,
// named as Explorer shows them, read on a thread of their own and handed back
// through the listing window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/application_requests.h"
#include "platform/applications.h"

namespace quorvast::win32 {

// The applications read: handed over on the window's thread in wParam 0.
inline constexpr UINT kApplicationsReadMessage = WM_APP + 2;

// Bounds on what hostile folders can cost: subfolders deep, entries in all.
inline constexpr int kMostStartMenuDepth = 8;
inline constexpr std::size_t kMostShortcuts = 20000;

struct StartMenuRead {
  // A token of the folders' state: their entries' names, times and sizes.
  std::uint64_t stamp = 0;
  // Nothing when the stamp is `unless_stamp`.
  std::optional<std::vector<Application>> applications;
};

// Adds the names of the programs registered under App Paths in `root` ("firefox.exe"),
// in the `view` of the registry (KEY_WOW64_64KEY, KEY_WOW64_32KEY; 0: this program's).
void AddAppPaths(HKEY root, REGSAM view, std::vector<std::string>& names);

// The Store applications (StoreApplications); the shortcuts of `folders` (the user's
// first: a shortcut of the same path under another folder is shown once), each named
// by the folder's desktop.ini where it gives a name ([LocalizedFileNames]), else by
// its file name without the extension; its line the file's short path, which runs
// without quotes (a shortcut whose short path still holds a space is passed over);
// then the programs `registered` by name (AddRegisteredPrograms). Links to folders
// (reparse points) are not followed. The stamp takes in the Store applications'
// names and lines too. Blocks: for a thread of its own.
StartMenuRead ReadStartMenu(const std::vector<std::wstring>& folders, const std::vector<std::string>& registered,
                            std::optional<std::uint64_t> unless_stamp);

// The programs registered under App Paths, the user's and the machine's, in both
// views of the registry on 64-bit Windows (where a 32-bit program sees one alone
// unless it asks; 32-bit Windows has one).
std::vector<std::string> RegisteredAppPaths();

// The user's and all users' Programs folders of the Start menu; those the system
// does not give are left out. Loads the shell for the call.
std::vector<std::wstring> StartMenuFolders();

class StartMenuApplications final : public ApplicationSource {
 public:
  // The reads come back to `reply_to` (the listing window) once it is made.
  explicit StartMenuApplications(const HWND& reply_to) : reply_to_(reply_to) {}
  ~StartMenuApplications() override;
  StartMenuApplications(const StartMenuApplications&) = delete;
  StartMenuApplications& operator=(const StartMenuApplications&) = delete;

  void Read(ApplicationsReceiver& receiver) override;
  void Forget(const ApplicationsReceiver& receiver) override;
  // The listing window's kApplicationsReadMessage: a read ended (a message that
  // comes with no read ended is ignored).
  void OnRead();

 private:
  struct Job;
  static DWORD WINAPI ReadOnItsThread(void* job);

  void Start();

  const HWND& reply_to_;
  std::shared_ptr<Job> job_;  // the read going on, shared with its thread
  ApplicationRequests requests_;
};

}  // namespace quorvast::win32
