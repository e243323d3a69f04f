// The desktop's entries for its installed applications (the freedesktop.org desktop
// entry files, "*.desktop"), read from their text: what an entry is called in the
// user's language, what it runs and where it shows. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvast {

struct DesktopEntry {
  std::string type;          // "Application", "Link", "Directory"
  std::string name;          // in the user's language where the entry has it
  std::string default_name;  // as the entry gives it without a language (English)
  std::string generic_name;  // in the user's language where the entry has it
  std::string default_generic_name;
  std::vector<std::string> keywords;  // the user's language's, then the default ones
  std::string exec;                   // the command line, unquoted as a string, codes kept
  std::string try_exec;               // a program that must be there for the entry to show
  std::string path;                   // the folder to run it in
  std::string icon;
  bool terminal = false;
  bool no_display = false;
  bool hidden = false;
  std::vector<std::string> only_show_in;
  std::vector<std::string> not_show_in;
};

// The most of an entry's text that is read; a larger file is no entry.
inline constexpr std::size_t kMostEntryBytes = 64 * 1024;
// A longer line is skipped (its key is as if not given).
inline constexpr std::size_t kMostEntryLineBytes = 4096;

// The language keys that a locale (LC_MESSAGES' form: lang_COUNTRY.ENCODING@MODIFIER)
// takes values from, best first: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER,
// lang (those the locale has). None for "C", "POSIX" or an empty one.
std::vector<std::string> LocaleKeys(std::string_view locale);

// The entry's group "[Desktop Entry]", which must be its first; keys in other groups
// and comments are passed over, and so are keys given again (the first one holds).
// Nothing for text larger than kMostEntryBytes, holding a NUL byte or no well-formed
// UTF-8, or without that group first. `languages` as LocaleKeys gives them.
std::optional<DesktopEntry> ReadDesktopEntry(std::string_view text, const std::vector<std::string>& languages);

// Whether an entry shows on the desktops of `current_desktops` ($XDG_CURRENT_DESKTOP:
// names parted by ':'): not when one is in NotShowIn; when OnlyShowIn is given, only
// when one is in it.
bool ShowsOnDesktop(const DesktopEntry& entry, std::string_view current_desktops);

// What an entry's field codes are filled with; an empty one removes its code.
struct ExecValues {
  std::string icon;      // %i: "--icon" and the icon, when there is one
  std::string name;      // %c: the name in the user's language
  std::string location;  // %k: the entry's own file
};

// The arguments of an Exec line (the program first): split at spaces outside double
// quotes, with \" \` \$ and \\ inside them; the field codes for files and addresses
// (%f %F %u %U) and the deprecated ones removed, %i %c %k filled, %% a percent sign.
// Nothing for an empty line, an open quote, or a code unknown.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec, const ExecValues& values);

}  // namespace quorvast
