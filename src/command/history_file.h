// The lines run, kept between runs in a file of their own beside cmdline.ini, and
// the key "history" of the settings file that turns the keeping off.
//
// The file is UTF-8 text, one entry a line, oldest first and newest last, each line
//   <count> <time> <line>
// and a line feed: how often the line was run and when it was last run (seconds
// since 1970, UTC), both in decimal digits, each followed by one space, and then the
// line exactly as it was typed (spaces around it included).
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
struct SettingValue;

inline constexpr std::string_view kHistoryFileName = "history.txt";
inline constexpr std::string_view kHistorySetting = "history";

// A file that may be hostile is read within these bounds: no more than its first
// kMostHistoryBytes, and a line longer than kLongestHistoryLine is skipped.
inline constexpr std::size_t kLongestHistoryLine = 4096;
inline constexpr std::size_t kMostHistoryBytes = 4 << 20;  // twice the longest file written

// Whether the lines run are kept: "history=0" turns it off; any other value, or none,
// keeps them. Blanks around the value do not count.
bool KeepsHistory(const SettingValue& stored);

// The file's text for `lines`, oldest first.
std::string FormatHistory(const std::vector<KeptLine>& lines);

// The entries of a file's text, oldest first. Never fails: a line that is not of the
// file's form (no count or time, a count of 0, a number too large, no UTF-8 text, a
// control character, an empty line), one longer than kLongestHistoryLine and one
// cut off by the end of the text are skipped; a line kept twice stays at its later
// place with its counts added; of more than Recall::kMostLines the newest are kept.
std::vector<KeptLine> ParseHistory(std::string_view bytes);

// Where the file lies: a folder, and whether it is the user's own, which the first
// write makes.
struct HistoryPlace {
  std::string folder;
  bool users = false;
};

// The file, reached through `files`, in the place that `place` gives (asked afresh
// for every read and write; an empty folder is no file at all).
class HistoryFile {
 public:
  HistoryFile(const Files& files, std::function<HistoryPlace()> place);

  // The lines the file holds; nothing when it is missing or cannot be read.
  std::optional<std::vector<KeptLine>> Load() const;

  // Reads the file, applies `change` to the lines it holds, and replaces the file
  // with the result, all under the file's lock (Files::WhileLocked), which the other
  // copies take around theirs too: what another copy added meanwhile stays. Returns the lines
  // written, or nothing when the file could be neither read nor written (then
  // `change` is not applied to anything and the caller keeps its own lines).
  std::optional<std::vector<KeptLine>> Change(const std::function<void(Recall&)>& change) const;

 private:
  std::string Path() const;

  const Files& files_;
  std::function<HistoryPlace()> place_;
};

}  // namespace quorvast
