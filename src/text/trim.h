// Blank trimming. The callers differ on purpose in what counts as a blank, so each
// kind has its own name.
#pragma once

#include <string_view>

namespace quorvast {

// Removes leading and trailing space characters (code 32) only; tabs and other
// white space stay. The line interpreter's and the settings' values' trim.
std::string_view TrimSpaces(std::string_view text);

// Removes leading and trailing spaces and tabs; line breaks stay. For names typed
// by people: a hotkey's, a DPI's.
std::string_view TrimSpacesAndTabs(std::string_view text);

// Removes leading and trailing spaces, tabs, vertical tabs and form feeds: the
// blanks around a settings file's names and values. Line breaks and NULs stay.
std::string_view TrimBlanks(std::string_view text);

}  // namespace quorvast
