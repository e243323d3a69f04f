// The Store applications of the shell's Applications folder (Windows 8 and later),
// which no Start-menu shortcut gives.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/applications.h"

namespace quorvast::win32 {

// A bound on what a hostile folder can cost.
inline constexpr std::size_t kMostAppsFolderItems = 2000;

// Each Store application of the Applications folder, named by its display name, its
// line "shell:AppsFolder\<its id>" (StoreApplicationLine), without an icon; nothing
// where the system has no such folder, or anything fails. Enters COM on this thread
// for the call where it is not there already. Blocks: for a reading thread.
std::vector<Application> StoreApplications();

}  // namespace quorvast::win32
