/*
 * Works out what a typed text can be completed to, with functions that keep no state between
 * calls. FindTypedWord finds the last word, its value and the kind of completion it allows, and
 * ExpandFolder turns a path's folder part into one that can be listed. EntryMatches filters and
 * orders the entries its caller listed, and writes each back into the text through LineWith and
 * ShellWord, which need the TypedWord and rules the text was read with. LineMatches works from the
 * whole text and the kept lines instead. Differences between systems come in through
 * CompletionRules.
 */
#include "command/completion.h"

#include <algorithm>

#include "command/expansion.h"
#include "text/ascii_case.h"
#include "text/search_path.h"

namespace quorvast {
namespace {

char Folded(char c, const CompletionRules& rules) { return rules.ignore_case ? AsciiLower(c) : c; }

bool IsSeparator(char c, const CompletionRules& rules) { return rules.separators.find(c) != std::string_view::npos; }

// Names starting with '.' stay hidden unless the typed name starts so too.
bool Hidden(std::string_view name, std::string_view typed, const CompletionRules& rules) {
  return rules.hides_dot_names && name.starts_with('.') && !typed.starts_with('.');
}

// Characters that need no quoting in a POSIX shell's word, besides letters, digits and
// every byte of a character beyond ASCII.
constexpr std::string_view kPlainInShellWords = "-_./,:+@%^=";
// Characters that cmd treats specially outside double quotes (Windows names hold no
// < > | or ").
constexpr std::string_view kSpecialToCmd = " &^(),;=!";

bool IsPlainInShellWord(char c) {
  // Where char is signed, a byte beyond ASCII is a negative number, and without the cast the test
  // against 0x80 would fail for it.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kPlainInShellWords.find(c) != std::string_view::npos;
}

// Where the word at the end of a POSIX text begins, and its value, as sh reads them.
void ReadPosixWord(std::string_view text, TypedWord& word) {
  // The quote that is open, or 0 outside quotes. The text may end with one open, and blanks inside
  // it do not part the word: `cat "my fi` gives start 4 and the value `my fi`.
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        word.value += c;
    } else if (quote == '"') {
      if (c == '"') {
        quote = 0;
      } else if (c == '\\' && i + 1 < text.size() &&
                 std::string_view("$`\"\\").find(text[i + 1]) != std::string_view::npos) {
        // Takes the escaped character and steps past it, so that an escaped double quote does not
        // close the quotes.
        word.value += text[++i];
      } else {
        word.value += c;
      }
    } else if (c == '\\') {
      if (i + 1 < text.size()) word.value += text[++i];
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ' ' || c == '\t') {
      // Each blank starts the word over, so that after the loop both fields belong to the last
      // word. A text that ends in a blank leaves start at its size and the value empty.
      word.start = i + 1;
      word.value.clear();
    } else {
      word.value += c;
    }
  }
  // For a text of blanks alone the search gives npos, the greatest value, so the empty word still
  // counts as the first.
  word.first = text.find_first_not_of(" \t") >= word.start;
}

}  // namespace

std::string ShellWord(std::string_view path, const TypedWord& word, bool folder, const CompletionRules& rules) {
  if (word.first) return std::string(path);
  std::string written;
  if (rules.posix_words) {
    for (const char c : path) {
      if (c == '\n') {
        written += "'\n'";  // a backslash would join the lines
        continue;
      }
      if (!IsPlainInShellWord(c)) written += '\\';
      written += c;
    }
    return written;
  }
  // For a quoted word the text before word.start already holds the opening quote, so only the
  // closing one may be added. The folder `C:\My Docs\` becomes `"C:\My Docs\` with its quote left
  // open, and FindTypedWord then reads what is typed next as part of the same word.
  const bool quote = !word.quoted && path.find_first_of(kSpecialToCmd) != std::string_view::npos;
  if (quote) written += '"';
  written += path;
  if ((quote || word.quoted) && !folder) written += '"';
  return written;
}

namespace {

// The text up to the typed word, and the word's folder and `name` in its place.
std::string LineWith(std::string_view text, const TypedWord& word, std::string_view folder, std::string_view name,
                     bool is_folder, const CompletionRules& rules) {
  // On POSIX, word.start lies before any quote that opens the word, so the user's own quotes and
  // backslashes give way to the escapes of ShellWord.
  std::string line(text.substr(0, word.start));
  line += ShellWord(std::string(folder) + std::string(name), word, is_folder, rules);
  return line;
}

}  // namespace

// An empty prefix fits each name, which is how a path typed up to its separator matches what its
// folder holds.
bool NameStartsWith(std::string_view name, std::string_view prefix, const CompletionRules& rules) {
  if (prefix.size() > name.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Folded(name[i], rules) != Folded(prefix[i], rules)) return false;
  }
  return true;
}

bool SameName(std::string_view a, std::string_view b, const CompletionRules& rules) {
  return a.size() == b.size() && NameStartsWith(a, b, rules);
}

// Bytes are compared unsigned, so that those beyond ASCII sort after it whether or not char is
// signed. Names that differ only in folded case are then ordered by their bytes, `Readme` before
// `readme`; without that step neither would go first, and their order would hang on the order of
// the input.
bool NameBefore(std::string_view a, std::string_view b, const CompletionRules& rules) {
  const auto folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&rules](char x, char y) {
    return static_cast<unsigned char>(Folded(x, rules)) < static_cast<unsigned char>(Folded(y, rules));
  });
  if (folded || !SameName(a, b, rules)) return folded;
  return a < b;
}

TypedWord FindTypedWord(std::string_view text, const CompletionRules& rules) {
  TypedWord word;
  if (rules.posix_words) {
    ReadPosixWord(text, word);
  } else {
    std::size_t begin = 0;
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '"') in_quotes = !in_quotes;
      if (text[i] == ' ' && !in_quotes) begin = i + 1;
    }
    word.first = text.find_first_not_of(' ') >= begin;
    // For `copy "C:\My Do` the blank inside the quotes is passed over: begin is 5, start is 6 and
    // the value is `C:\My Do`.
    word.quoted = begin < text.size() && text[begin] == '"';
    word.start = begin + (word.quoted ? 1 : 0);
    word.value = std::string(text.substr(word.start));
    // The opening quote is not in the value, so a quote found here closes it or stands inside the
    // word. The kind stays None, and no folder entries or programs are looked for.
    if (word.value.find('"') != std::string::npos) return word;  // a closed quote: done
  }
  if (word.value.empty()) return word;
  const std::string_view typed = word.value;
  const auto last_separator =
      std::find_if(typed.rbegin(), typed.rend(), [&rules](char c) { return IsSeparator(c, rules); });
  if (last_separator != typed.rend()) {
    word.kind = TypedWord::Kind::Path;
    // The distance to rend counts the characters up to and including the last separator: 4 for
    // `src/ma`, which leaves the name `ma`.
    word.name_start = static_cast<std::size_t>(typed.rend() - last_separator);
  } else if (word.first) {
    word.kind = TypedWord::Kind::Name;
  }
  return word;
}

std::optional<std::string> ExpandFolder(std::string_view folder, const CompletionRules& rules,
                                        const CompletionSources& sources) {
  // Only a ~ with a separator right after it is replaced; `~x/` goes on to the steps below. With
  // the home folder `/home/u`, `~/src/` becomes `/home/u/src/`.
  if (rules.expands_home && folder.starts_with('~') && folder.size() > 1 && IsSeparator(folder[1], rules)) {
    const std::string home = sources.HomeFolder();
    if (home.empty()) return std::nullopt;
    return home + std::string(folder.substr(1));
  }
  if (rules.expands_variables) return ExpandPercentNames(folder, sources);
  return std::string(folder);
}

std::vector<std::string> SearchPathFolders(std::string_view search_path, const CompletionRules& rules) {
  // Windows: "C:\a;b" and ;; both occur.
  const SearchPathForm form = rules.programs_by_extension ? SearchPathForm::Windows : SearchPathForm::Posix;
  return SplitSearchPath(search_path, rules.search_path_separator, form);
}

bool IsProgram(const FolderEntry& entry, const CompletionRules& rules, std::string_view extensions) {
  if (!rules.programs_by_extension) return entry.kind == FolderEntry::Kind::Program;
  // A dot at index 0 begins the name and no extension, so a file called just `.exe` is not a
  // program.
  const auto dot = entry.name.rfind('.');
  if (entry.kind == FolderEntry::Kind::Folder || dot == std::string::npos || dot == 0) return false;
  const std::string_view extension = std::string_view(entry.name).substr(dot);
  std::size_t start = 0;
  while (start < extensions.size()) {
    // After the last extension find gives npos, which min turns into the end of the list. An empty
    // piece, as in `.COM;;.EXE`, matches nothing, since `extension` holds at least its dot.
    const auto end = std::min(extensions.find(';', start), extensions.size());
    if (SameName(extension, extensions.substr(start, end - start), kWindowsCompletion)) return true;
    start = end + 1;
  }
  return false;
}

std::uint64_t LineRank(const KeptLine& kept, std::int64_t now) {
  constexpr std::int64_t kHour = 3600;
  // A time later than `now`, as after the clock is set back, gives a negative age and so the
  // weight 8. Three runs, the last two hours ago, rank 3 * 4 = 12, above five runs, the last three
  // days ago, with 5 * 2 = 10.
  const std::int64_t age = now - kept.time;
  const std::uint64_t weight = age <= kHour ? 8 : age <= 24 * kHour ? 4 : age <= 7 * 24 * kHour ? 2 : 1;
  return kept.count * weight;
}

std::vector<Match> LineMatches(std::string_view text, const std::vector<KeptLine>& lines, const CompletionRules& rules,
                               std::int64_t now, std::size_t limit) {
  if (text.empty()) return {};
  std::vector<std::string_view> typed_words;
  // Runs of spaces add no empty words. A text of spaces alone leaves typed_words empty, which
  // has_every_word must refuse itself: all_of over nothing is true and would match each line.
  for (std::size_t start = 0; start < text.size();) {
    const auto end = std::min(text.find(' ', start), text.size());
    if (end > start) typed_words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const auto has_every_word = [&](std::string_view line) {
    // The order of the words does not matter: `com gi` finds `git commit`. Two typed words may
    // also match the same word of the line.
    return !typed_words.empty() && std::all_of(typed_words.begin(), typed_words.end(), [&](std::string_view typed) {
      // At the start of the line and after each space (found with memchr).
      for (std::size_t at = 0; at < line.size();) {
        if (NameStartsWith(line.substr(at), typed, rules)) return true;
        const std::size_t space = line.find(' ', at);
        if (space == std::string_view::npos) break;
        at = space + 1;
      }
      return false;
    });
  };
  struct Ranked {
    bool begins;  // with the text, else a word match
    std::uint64_t rank;
    std::size_t place;  // in `lines`: the newer, the higher
  };
  const auto better = [](const Ranked& a, const Ranked& b) {
    if (a.begins != b.begins) return a.begins;
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.place > b.place;
  };
  // The best `limit`, best first: each line found goes up past those it beats, and the
  // one past the limit drops off. Few are shown: no sorting of all that are found.
  std::vector<Ranked> ranked;
  for (std::size_t place = 0; place < lines.size(); ++place) {
    const std::string& line = lines[place].line;
    // This comparison is exact, so where case is ignored a line that differs from the text only in
    // case is still offered.
    if (line == text) continue;
    const bool begins = NameStartsWith(line, text, rules);
    if (!begins && !has_every_word(line)) continue;
    ranked.push_back({begins, LineRank(lines[place], now), place});
    for (std::size_t at = ranked.size() - 1; at > 0 && better(ranked[at], ranked[at - 1]); --at) {
      std::swap(ranked[at], ranked[at - 1]);
    }
    if (ranked.size() > limit) ranked.pop_back();
  }
  std::vector<Match> matches;
  for (const Ranked& r : ranked) {
    const std::string& line = lines[r.place].line;
    matches.push_back({line, line, true});
  }
  return matches;
}

std::vector<Match> EntryMatches(std::string_view text, const TypedWord& word, std::string_view folder,
                                const std::vector<const FolderEntry*>& entries, const CompletionRules& rules,
                                std::size_t limit) {
  const std::string_view typed = std::string_view(word.value).substr(word.name_start);
  const auto before = [&rules](const FolderEntry* a, const FolderEntry* b) {
    const bool a_folder = a->kind == FolderEntry::Kind::Folder;
    const bool b_folder = b->kind == FolderEntry::Kind::Folder;
    if (a_folder != b_folder) return a_folder;
    return NameBefore(a->name, b->name, rules);
  };
  // Only the first `limit` are kept, in order, as they come: no sort of the whole folder.
  std::vector<const FolderEntry*> best;
  for (const FolderEntry* entry : entries) {
    if (!NameStartsWith(entry->name, typed, rules) || Hidden(entry->name, typed, rules)) continue;
    // The entry already kept stays, which for programs is the one whose folder comes earlier in
    // the search path.
    if (std::any_of(best.begin(), best.end(),
                    [&](const FolderEntry* b) { return SameName(b->name, entry->name, rules); })) {
      continue;
    }
    auto at = best.end();
    while (at != best.begin() && before(entry, *(at - 1))) --at;
    // The entry sorts after `limit` kept ones. With a limit of 0 this also keeps the list empty.
    if (static_cast<std::size_t>(at - best.begin()) >= limit) continue;
    // A copy of the pointer, as completion_list.cpp adds them: one growth of the vector in the program.
    best.insert(at, static_cast<const FolderEntry*>(entry));
    if (best.size() > limit) best.pop_back();
  }
  std::vector<Match> matches;
  for (const FolderEntry* entry : best) {
    std::string shown = entry->name;
    if (entry->kind == FolderEntry::Kind::Folder) shown += rules.folder_marker;
    // `shown` carries the folder marker into the line, and is needed here before the next
    // statement moves it away.
    std::string line = LineWith(text, word, folder, shown, entry->kind == FolderEntry::Kind::Folder, rules);
    matches.push_back({std::move(shown), std::move(line)});
  }
  return matches;
}

}  // namespace quorvast
