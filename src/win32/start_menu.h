// The Start menu's shortcuts as the desktop's applications on Windows: the .lnk and
// .url files of the user's and all users' Programs folders and their subfolders,
// named as Explorer shows them, read on the window's thread through the listing
// window, after the keys and paint waiting (a thread costs the process more memory
// than the few shortcut files cost to read).
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command/application_requests.h"
#include "platform/applications.h"
#include "win32/handles.h"
#include "win32/store_apps.h"
#include "win32/system_library.h"

namespace quorvast::win32 {

// A read of the applications is due.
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

// The Store applications (StoreApplicationsReader), then the shortcuts of `folders`
// (the user's first: a shortcut of the same path under another folder is shown once), each named by the folder's
// desktop.ini where it gives a name ([LocalizedFileNames]), else by its file name without the extension; its line the
// file's short path, which runs without quotes (a shortcut whose short path still holds a space is passed over); then
// the programs `registered` by name (AddRegisteredPrograms). Links to folders (reparse points) are not followed.
StartMenuRead ReadStartMenu(const std::vector<std::wstring>& folders, const std::vector<std::string>& registered,
                            std::optional<std::uint64_t> unless_stamp);

// The programs registered under App Paths, the user's and the machine's, in both
// views of the registry on 64-bit Windows (where a 32-bit program sees one alone
// unless it asks; 32-bit Windows has one).
std::vector<std::string> RegisteredAppPaths();

// The same read a few entries at a time.
class StartMenuReader {
 public:
  // `folders` outlive the reader.
  StartMenuReader(const std::vector<std::wstring>& folders, std::vector<std::string> registered,
                  std::optional<std::uint64_t> unless_stamp);
  ~StartMenuReader();
  StartMenuReader(const StartMenuReader&) = delete;
  StartMenuReader& operator=(const StartMenuReader&) = delete;

  // Reads on until the end or past `deadline` (of QueryPerformanceCounter; 0: none);
  // true at the end.
  bool Read(std::int64_t deadline);
  // At the end: what was read.
  StartMenuRead Result();

 private:
  struct Folder;
  struct Shortcut;

  // The folder's search opened, its first entry in `found_`; `relative` its place
  // under the folder walked.
  void OpenFolder(std::wstring folder, std::wstring relative);
  // One entry of the folders walked; false once they are walked.
  bool WalkOne();
  // One shortcut found named; false once they are (or the folders are unchanged).
  bool NameOne();
  // One item of the Applications folder; false once they are read. Its Store
  // application's name and line go into the stamp.
  bool StoreOne();
  // The name that the folder's desktop.ini gives its file `name`, a reference to a
  // module's string ("@shell32.dll,-21787") read from it.
  std::optional<std::string> LocalisedName(const Folder& folder, const std::wstring& name);

  const std::vector<std::wstring>& roots_;
  const std::vector<std::string> registered_;
  const std::optional<std::uint64_t> unless_stamp_;
  std::size_t next_root_ = 0;
  std::vector<Folder> folders_;  // each one opened, in the order walked
  // The folders being walked, the innermost last: their searches, their places in `folders_`.
  UniqueFind searches_[kMostStartMenuDepth + 1];
  std::size_t open_folders_[kMostStartMenuDepth + 1] = {};
  std::size_t open_ = 0;
  WIN32_FIND_DATAW found_{};
  bool found_waiting_ = false;  // `found_` holds a folder's first entry, not looked at yet
  bool walked_ = false;
  std::uint64_t stamp_ = 0xCBF29CE484222325ull;
  std::size_t entries_ = 0;
  std::vector<Shortcut> shortcuts_;
  std::size_t named_ = 0;
  std::vector<Application> applications_;
  StoreApplicationsReader store_;
  bool store_read_ = false;
  // The shortcuts named, by their place in the folders in lower case: 1 once seen.
  std::map<std::string, std::size_t> seen_;
  SystemLibrary shlwapi_{L"shlwapi.dll"};
};

// The user's and all users' Programs folders of the Start menu; those the system
// does not give are left out. Loads the shell for the call.
std::vector<std::wstring> StartMenuFolders();

class StartMenuApplications final : public ApplicationSource {
 public:
  // The reads come back to `reply_to` (the listing window) once it is made.
  explicit StartMenuApplications(const HWND& reply_to) : reply_to_(reply_to) {}
  ~StartMenuApplications() override = default;
  StartMenuApplications(const StartMenuApplications&) = delete;
  StartMenuApplications& operator=(const StartMenuApplications&) = delete;

  void Read(ApplicationsReceiver& receiver) override;
  void Forget(const ApplicationsReceiver& receiver) override;
  // The listing window's kApplicationsReadMessage: the read due is made (a message
  // that comes with none due is ignored).
  void OnRead();

 private:
  void Start();
  // The next step comes through the listing window; false when it cannot.
  bool Post();

  const HWND& reply_to_;
  bool due_ = false;                                  // a step is posted
  std::optional<std::vector<std::wstring>> folders_;  // asked of the shell once
  std::optional<StartMenuReader> reader_;             // the read going on
  ApplicationRequests requests_;
};

}  // namespace quorvast::win32
