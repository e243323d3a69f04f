// What the completion list under the box offers for a text, piece by piece: the word
// being typed, the folder it names, and the matches each source gives. Pure; the
// list itself (command/completion_list.h) gathers the sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/recall.h"
#include "platform/completion_sources.h"
#include "values/completion_rules.h"
#include "values/match_kind.h"

namespace quorvast {

// One entry of the list: what it shows, and what the box holds once it is taken.
struct Match {
  std::string shown;
  std::string line;
  bool kept = false;  // a line run before, which Shift+Delete forgets
  MatchKind kind = MatchKind::Entry;
  std::string icon{};  // an application's icon as its source gives it (Application::icon); empty for none
  bool operator==(const Match&) const = default;
};

// The word at the end of the text: after the last blank outside quotes. On Windows a
// blank is a space and only double quotes count, as the box's own split of the line
// has them; on POSIX spaces and tabs part words, and quotes and backslashes are read
// as the shell reads them.
struct TypedWord {
  enum class Kind {
    None,  // nothing to complete but whole lines
    Path,  // holds a separator: the entries of its folder
    Name,  // the first word, a bare name: the programs of that name
  };
  Kind kind = Kind::None;
  std::size_t start = 0;       // where it starts in the text (Windows: after an opening quote)
  std::string value;           // the word as read: Windows, from `start` on; POSIX, without
                               // its quotes and backslashes
  std::size_t name_start = 0;  // where the name starts in `value`: after a path's last separator
  bool first = false;          // nothing but blanks before it: the word that is opened
  bool quoted = false;         // Windows: it opens with a double quote
};

TypedWord FindTypedWord(std::string_view text, const CompletionRules& rules);

// The folder of a path as typed, the way the system opens it: a leading ~ or %NAME%
// replaced as the rules say. Nothing when it needs a home folder that is unknown.
std::optional<std::string> ExpandFolder(std::string_view folder, const CompletionRules& rules,
                                        const CompletionSources& sources);

// The folders of a search path, in order (an empty one is the current folder on
// POSIX and nothing on Windows; quotes around a Windows folder are dropped).
std::vector<std::string> SearchPathFolders(std::string_view search_path, const CompletionRules& rules);

// Whether the launch would start `entry` as a program found by its name: on
// Windows a file with one of `extensions` (PATHEXT's form, ".COM;.EXE"), on POSIX an
// executable file.
bool IsProgram(const FolderEntry& entry, const CompletionRules& rules, std::string_view extensions);

// How a kept line ranks at `now`: its count times the weight of its age, 8 when it
// was last run within the hour before, 4 within the day, 2 within the week, else 1.
std::uint64_t LineRank(const KeptLine& kept, std::int64_t now);

// The kept lines for the text, by the rules' case, at most `limit`, each once, never
// the text itself: first those that begin with the text, then those in which every
// word of it (parted by spaces) begins a word of the line; within each, by LineRank
// at `now`, higher first, and of equal ranks the newer first. `lines` is oldest
// first. Nothing for an empty text.
std::vector<Match> LineMatches(std::string_view text, const std::vector<KeptLine>& lines, const CompletionRules& rules,
                               std::int64_t now, std::size_t limit);

// The entries whose names start with the typed name (what follows a path's last
// separator, or the bare name), each name once: the first `limit` in the list's
// order, folders first, then by name; folders marked. The line puts `folder` (the
// path's folder as the system opens it, empty for a bare name) and the name in the
// word's place (ShellWord), so that the line names that file.
// `path` written as a word of a line after its first word, so that the line's split
// gives it back whole and as it is: POSIX, for the box's own split and for sh (to which
// Ctrl+Enter gives the line), each character that either treats specially escaped
// with a backslash (a line feed in single quotes); Windows, in double quotes when it
// holds a blank or a character that cmd (Ctrl+Enter) treats specially, the closing
// quote left off for a folder, into which the typing goes on. The first word, which
// is opened as it stands, is `path` itself.
std::string ShellWord(std::string_view path, const TypedWord& word, bool folder, const CompletionRules& rules);

std::vector<Match> EntryMatches(std::string_view text, const TypedWord& word, std::string_view folder,
                                const std::vector<const FolderEntry*>& entries, const CompletionRules& rules,
                                std::size_t limit);

}  // namespace quorvast
