// The lines run, kept between runs in a file of their own beside cmdline.ini, and
// the key "history" of the settings file that turns the keeping off.
//
// The file is UTF-8 text. Its first line is the mark kHistoryMark, which says that the
// file is this program's and in which form; then come the entries, one a line, oldest
// first and newest last, each line
//   <count> <time> <line>
// and a line feed: how often the line was run and when it was last run (seconds
// since 1970, UTC), both in decimal digits, each followed by one space, and then the
// line exactly as it was typed (spaces around it included).
//
// The releases before wrote the entries alone, without the mark, to "history.txt":
// such a file is taken over once, by the first write of a new file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/recall.h"

namespace quorvast {

class Files;
struct FileRead;
struct SettingValue;

inline constexpr std::string_view kHistoryFileName = "quorvast-history.txt";
inline constexpr std::string_view kHistoryMark = "# quorvast history 2\n";
// The file of the releases before, and where a file of this program's keeps what it
// held before a write leaves out lines of it that cannot be read.
inline constexpr std::string_view kOldHistoryFileName = "history.txt";
inline constexpr std::string_view kHistoryCopyName = "quorvast-history.txt.bak";
inline constexpr std::string_view kHistorySetting = "history";

// A file that may be hostile is read no further than its first kMostHistoryBytes.
inline constexpr std::size_t kMostHistoryBytes = 4 << 20;  // twice the longest file written

// Whether the lines run are kept: "history=0" turns it off; any other value, or none,
// keeps them. Blanks around the value do not count.
bool KeepsHistory(const SettingValue& stored);

// The file's text for `lines`, oldest first: the mark, then the entries.
std::string FormatHistory(const std::vector<KeptLine>& lines);

// The entries of a file's text, oldest first. Never fails: a line that is not of the
// file's form (no count or time, a count of 0, a number too large, no UTF-8 text, a
// control character, an empty line; the mark too), one whose line is longer than
// kLongestKeptLine and one cut off by the end of the text are skipped; a line kept
// twice stays at its later place with its counts added; of more than
// Recall::kMostLines the newest are kept.
std::vector<KeptLine> ParseHistory(std::string_view bytes);

// What a file's text is to the program.
struct HistoryText {
  bool own = false;             // it opens with kHistoryMark, or is empty
  std::vector<KeptLine> lines;  // ParseHistory's, for a file of its own
  bool lines_skipped = false;   // a line of it that is neither the mark nor empty was
                                // skipped, or the text is cut off (no line feed at its
                                // end, or longer than kMostHistoryBytes)
};
HistoryText ReadHistory(std::string_view bytes);

// Whether `bytes` is a file of the releases before: not empty, and each of its lines
// that is not empty begins with a count and a time, and ends with a line feed.
bool IsOldHistory(std::string_view bytes);

// Where the file lies: a folder, and whether it is the user's own, which the first
// write makes.
struct HistoryPlace {
  std::string folder;
  bool users = false;
};

// The file, reached through `files`, in the place that `place` gives (asked afresh
// for every read and write; an empty folder is no file at all). A file there that is
// not the program's own (ReadHistory) is neither read nor written.
class HistoryFile {
 public:
  HistoryFile(const Files& files, std::function<HistoryPlace()> place);

  // The lines the file holds (when it is missing, those of a file of the releases
  // before beside it); nothing when it is missing, cannot be read, or is not the
  // program's own.
  std::optional<std::vector<KeptLine>> Load() const;

  // Reads the file, applies `change` to the lines it holds, and replaces the file with
  // the result, unless another copy replaced it meanwhile (Files::ReplaceIfUnchanged):
  // then all of it again, from the other copy's file and under the file's lock
  // (Files::WhileLocked), so that what another copy added stays. A missing file starts from the lines of a file of the
  // releases before. A file whose lines were skipped (HistoryText::lines_skipped) is first copied whole to
  // kHistoryCopyName beside it. Returns the lines written, or nothing when the file
  // could be neither read nor written, is not the program's own, or was changed by
  // others at every try (then `change` is not applied to anything and the caller keeps
  // its own lines).
  std::optional<std::vector<KeptLine>> Change(const std::function<void(Recall&)>& change) const;

 private:
  // The lines to change, from `read`, the file as read in `folder`; nothing when the
  // file may not be written.
  std::optional<std::vector<KeptLine>> StartingLines(const std::string& folder, const FileRead& read) const;

  const Files& files_;
  std::function<HistoryPlace()> place_;
};

}  // namespace quorvast
