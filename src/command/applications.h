// The applications of the completion list: which desktop entries are applications
// to offer, where they lie, and how a typed text finds and ranks them. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/completion.h"
#include "command/desktop_entry.h"
#include "command/recall.h"
#include "platform/applications.h"

namespace quorvast {

// The folders `sub` of the data folders, the user's first: under $XDG_DATA_HOME (else
// ~/.local/share), then under each folder of $XDG_DATA_DIRS (else
// /usr/local/share:/usr/share), each once. Relative folders are passed over; so is the
// user's when neither $XDG_DATA_HOME nor the home folder is known.
std::vector<std::string> DataFolders(std::string_view data_home, std::string_view data_dirs, std::string_view home,
                                     std::string_view sub);

// The folders of desktop entries, the user's first: "applications" under
// $XDG_DATA_HOME (else ~/.local/share), then under each folder of $XDG_DATA_DIRS
// (else /usr/local/share:/usr/share). Relative folders are passed over; so is the
// user's when neither $XDG_DATA_HOME nor the home folder is known.
std::vector<std::string> ApplicationFolders(std::string_view data_home, std::string_view data_dirs,
                                            std::string_view home);

// An entry's desktop-file id from its path under its applications folder: the
// folders' separators become '-' ("kde/konsole.desktop" is "kde-konsole.desktop").
std::string DesktopFileId(std::string_view relative_path);

// The application that a desktop entry read from `file` offers; nothing for an entry
// that is no application, is hidden or not shown on `current_desktops` (see
// ShowsOnDesktop), has no name or nothing to run, or whose TryExec was not found.
// Its line is the file's path, which the shell runs as the desktop would.
std::optional<Application> ApplicationOfEntry(const DesktopEntry& entry, std::string_view file,
                                              std::string_view current_desktops, bool try_exec_found);

// The name that Explorer shows for a Start-menu shortcut's file: the file name without
// ".lnk" or ".url" (in any case); nothing for a file of another kind.
std::optional<std::string> ShortcutName(std::string_view file_name);

// Adds an application for each program registered by name (the keys of Windows'
// App Paths, "firefox.exe"): named without ".exe" (in any case), its line the key,
// which the shell finds by that name. A name that an application has already (in
// any ASCII case: the Start menu's shortcut of the same name) is passed over, and so
// is a key seen before.
void AddRegisteredPrograms(std::vector<Application>& applications, const std::vector<std::string>& keys);

// Adds the Store application of the shell's Applications folder that the folder
// shows as `name` and knows by `parsing_name`, when that is an application user model
// id ("Family_hash!App": a '!' with something on each side, no '\\' or ':'): its line
// "shell:AppsFolder\\" and the id, which the shell opens. The folder's desktop
// programs (paths, known-folder paths, generated ids), which the Start menu gives
// already, are passed over, and so are an id with a space, where a line would be
// split, and an empty name.
void AddStoreApplication(std::vector<Application>& applications, const std::string& name,
                         std::string_view parsing_name);

// An application of one name, which `line` runs.
Application NamedApplication(const std::string& name, const std::string& line);

// Whether a shortcut's name is one of an uninstaller or a help (its words, in any
// case: "uninstall", "help", "readme", "read me"), which rank below the application.
bool IsSecondaryShortcutName(std::string_view name);

// Each application whose name another one shares is shown with its generic name:
// "Files (File Manager)".
void ShowGenericNamesOfTwins(std::vector<Application>& applications);

// The applications that `text` (trimmed) matches by FuzzyMatch, at most `limit`:
// those whose letters land on word starts first, then matches of a proper name
// before those of a generic name or keyword, the secondary below the rest, then by
// use (LineRank at `now` of the kept line that is the application's line), then by
// the match's score, then by name. Nothing for a blank text.
std::vector<Match> ApplicationMatches(std::string_view text, const std::vector<Application>& applications,
                                      const std::vector<KeptLine>& kept, std::int64_t now, std::size_t limit);

}  // namespace quorvast
