// The few words in which the two editions differ: the Windows edition's words name
// Windows and DOS, the Linux edition's its own system. Each toolkit gives its own.
#pragma once

#include <string_view>

namespace quorvast {

struct EditionTexts {
  // Shown when the shell finds nothing to open for a line.
  std::string_view not_found_message;
  // Shown, followed by the system's own reason, when a line could not be run for
  // any other reason.
  std::string_view could_not_run_message;
  // The menu item that gives the box back the system colours.
  std::string_view default_colours_item;
};

inline constexpr EditionTexts kWindowsTexts{
    "This command was not found.  Remember if you wish to run a DOS system command, preclude it with COMMAND /C ",
    "This command could not be run: ", "Use Windows' Default Colors"};

inline constexpr EditionTexts kLinuxTexts{
    "This command was not found.  Remember if you wish to run a shell command, precede it with sh -c",
    "This command could not be run: ", "Use Default Colors"};

}  // namespace quorvast
