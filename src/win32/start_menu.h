// The Start menu's shortcuts as the desktop's applications on Windows: the .lnk and
// .url files of the user's and all users' Programs folders and their subfolders,
// named as Explorer shows them, read on the window's thread through the listing
// window, after the keys and paint waiting (a thread costs the process more memory
// than the few shortcut files cost to read).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/application_requests.h"
#include "platform/applications.h"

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

// The shortcuts of `folders` (the user's first: a shortcut of the same path under
// another folder is shown once), each named by the folder's desktop.ini where it
// gives a name ([LocalizedFileNames]), else by its file name without the extension;
// its line the file's short path, which runs without quotes (a shortcut whose short
// path still holds a space is passed over). Links to folders (reparse points) are
// not followed.
StartMenuRead ReadStartMenu(const std::vector<std::wstring>& folders, std::optional<std::uint64_t> unless_stamp);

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

  const HWND& reply_to_;
  bool due_ = false;
  std::optional<std::vector<std::wstring>> folders_;  // asked of the shell once
  ApplicationRequests requests_;
};

}  // namespace quorvast::win32
