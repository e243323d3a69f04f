// Private-profile (INI) files, read and written as the Windows profile functions do
// for what this program stores and for what a person may leave in such a file by hand.
// The text is handled as bytes (the file is in the ANSI code page; nothing is converted);
// a file in UTF-16 is first decoded as profile_encoding.h says and written back in its
// own encoding.
//
// How a text is read:
// - A UTF-8 byte order mark at the very start is skipped; anywhere else it is text.
// - Lines end at CR LF, at a lone LF or at a lone CR; the last line needs no line end.
//   A NUL byte does not end a line.
// - Blanks are space, tab, vertical tab and form feed. A line of nothing but blanks is
//   blank.
// - A line whose first non-blank byte is '[' and that holds a ']' later on is a section
//   header; the name is what stands between the '[' and the last ']', without blanks
//   around it ("[ Cmdline ] x" is the section "Cmdline", "[a]b]" the section "a]b").
// - Every other non-blank line belongs to the section above it (lines above the first
//   header belong to none and are never found) and is an entry, comment lines (";...")
//   and a "[" without a "]" included: the key is what stands before its first '=' and
//   the value what follows it, both without blanks around them ("left=3=4" has the value
//   "3=4"). A line without '=' is a key without value: it reads as missing (and, being
//   the first entry of its key, hides a later one), but a write replaces it. Comments
//   can be found only by asking for a key that starts with ';'.
// - A value is read up to the end of its line; a NUL byte ends it after the blanks are
//   taken off (" 12 \0x " reads "12 "). Then a pair of quotes, single or double, that
//   opens and closes the whole value is dropped ("\" 5 \"" reads " 5 "); a lone or an
//   unmatched quote stays ("\"1" reads "\"1").
// - Section and key names compare without regard to the case of ASCII letters (other
//   bytes must match exactly); a NUL byte ends a name.
// - Only the first section of a name counts: a second "[Cmdline]" and everything in it
//   is never found. In a section, the first entry of a key wins.
//
// How a value is written (every byte of every other line stays as it stands: comments,
// blank lines, lines of other sections, their line ends, a BOM):
// - An existing key (its first entry in the first section of that name) has its line
//   replaced by "key=value", with the key spelt as the file spells it and the line's
//   own line end.
// - A new key goes after the last non-blank line of its section (after its header when
//   the section has none), so blank lines before the next section stay before it.
// - A new section goes at the end of the text, as "[section]" and "key=value".
// - Lines written anew end with CR LF. A line that is written after a last line without
//   a line end first gets CR LF.
// - The value is written exactly as given: " 5475" keeps its space (the Windows
//   functions drop it); an empty value gives "key=".
// - Refused (nothing is written): an empty section or key name; names with blanks at an
//   end; a section name holding ']'; a key holding '=' or starting with '['; any name or
//   value holding CR, LF or NUL; in a UTF-16 file, a name or value that is no UTF-8.
//   Each of these would change what the file means or could not be read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

class Files;
struct FileRead;

// The value of `key` in `section` of the profile `text`; nothing when the section or
// the key is not there or the key's line has no '='. "key=" gives "", not nothing.
std::optional<std::string> ProfileValue(std::string_view text, std::string_view section, std::string_view key);

// `text` with `key` in `section` set to `value`; nothing when the write is refused.
std::optional<std::string> ProfileWithValue(std::string_view text, std::string_view section, std::string_view key,
                                            std::string_view value);

// The file at `path` as the profile functions take it: the file itself; when nothing
// is there, the newest of the new files that a replace left beside it that is whole (it
// holds a section header and ends with a line end, as a file that this program starts
// does, so that a new file cut short in its writing is passed over); when none is, the
// file at `origin`, if one is given (a shared copy whose values stand for a file of the
// user's own that is not made yet).
FileRead ReadProfileFile(const Files& files, const std::string& path, const std::string& origin = {});

// ProfileValue of the file that ReadProfileFile gives, decoded. A missing file, a
// folder, or a file that cannot be read give nothing.
std::optional<std::string> ReadProfileValue(const Files& files, const std::string& path, std::string_view section,
                                            std::string_view key, const std::string& origin = {});

// Sets the value in the file at `path`, creating the file when it is missing (as a copy
// of what ReadProfileFile gives, `origin` included), and replaces the file at once, as
// Files::Replace does: the folder holds the old text or the new one at every moment.
// The read, the change and the replace are done holding the file's lock, so that two
// copies of the program that write at once lose neither's value. Returns false, having
// changed nothing, when the write is refused, the file exists but cannot be read, or
// the replace fails (see Files). A write that changes no byte leaves the file alone.
bool WriteProfileValue(const Files& files, const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value, const std::string& origin = {});

}  // namespace quorvast
