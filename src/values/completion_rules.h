// How each system names its files and finds its programs, as the completion list
// under the box matches them.
#pragma once

#include <string_view>

namespace quorvast {

struct CompletionRules {
  bool ignore_case = false;            // names and lines match without regard to (ASCII) case
  std::string_view separators = "/";   // any of them ends a folder's name in a path
  char folder_marker = '/';            // what follows a folder's name in the list
  char search_path_separator = ':';    // between the folders of PATH
  bool expands_variables = false;      // %NAME% in a folder is the environment variable's value
  bool expands_home = false;           // a leading ~ is the user's home folder
  bool hides_dot_names = false;        // names starting with '.' show only when typed so
  bool programs_by_extension = false;  // a program is a file with an extension of PATHEXT
  bool posix_words = false;            // a line's words are quoted as a POSIX shell's (else
                                       // with double quotes, as cmd's)
};

inline constexpr CompletionRules kWindowsCompletion{true, "\\/", '\\', ';', true, false, false, true, false};
inline constexpr CompletionRules kLinuxCompletion{false, "/", '/', ':', false, true, true, false, true};

// Whether `name` starts with `prefix`, by the rules' case.
bool NameStartsWith(std::string_view name, std::string_view prefix, const CompletionRules& rules);
// The same name, by the rules' case.
bool SameName(std::string_view a, std::string_view b, const CompletionRules& rules);
// The list's order of names: by the rules' case, then byte by byte.
bool NameBefore(std::string_view a, std::string_view b, const CompletionRules& rules);

}  // namespace quorvast
