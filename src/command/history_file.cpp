#include "command/history_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "platform/files.h"
#include "settings/settings.h"

namespace quorvast {
namespace {

// Whether the eight bytes at `bytes` are all printable ASCII (0x20 to 0x7E), tested
// at once: a byte's high bit is set in itself from 0x80 on, in it less 0x20 below
// 0x20 and in it plus 1 at 0x7F. A borrow or a carry between bytes comes only from a
// byte that is not printable, which fails the test anyway.
bool AreEightPrintable(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  return ((word | (word - 0x20 * kOnes) | (word + kOnes)) & kHighBits) == 0;
}

// Well-formed UTF-8 with no control character but the tab.
bool IsPlainUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // Most of any line is printable ASCII: eight bytes at a time.
    if (text.size() - at >= 8 && AreEightPrintable(text.data() + at)) {
      at += 8;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x7F) {  // printable ASCII, most of any line
      ++at;
      continue;
    }
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = lead <= 0xEF ? 3 : 0;
      code = lead & 0x0Fu;
    } else if (lead >= 0xC2) {
      length = 2;
      code = lead & 0x1Fu;
    } else if (lead >= 0x80 || (lead < 0x20 && lead != '\t') || lead == 0x7F) {
      return false;
    }
    if (length == 0 || at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    const char32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    at += length;
  }
  return true;
}

// A number in decimal digits followed by one space, taken off the front of `text`;
// none above `most`. One function for the count and the time: one from_chars in the program.
std::optional<std::int64_t> TakeNumber(std::string_view& text, std::int64_t most) {
  const auto space = text.find(' ');
  if (space == 0 || space == std::string_view::npos) return std::nullopt;
  // A digit first, so that from_chars, which takes a minus sign, reads digits alone.
  if (text.front() < '0' || text.front() > '9') return std::nullopt;
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + space, number);
  if (error != std::errc() || end != text.data() + space || number > most) return std::nullopt;
  text.remove_prefix(space + 1);
  return number;
}

constexpr std::int64_t kMostCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kMostTime = std::numeric_limits<std::int64_t>::max();

// An entry of the file, its line still in the file's text.
struct Entry {
  std::string_view line;
  std::uint32_t count = 0;
  std::int64_t time = 0;
};

// The longest count and time with their spaces, and the shortest entry ("1 1 a\n").
constexpr std::size_t kLongestNumbers = 10 + 1 + 20 + 1;
constexpr std::size_t kShortestEntry = 6;

std::optional<Entry> ParseEntry(std::string_view text) {
  if (text.size() > kLongestNumbers + kLongestKeptLine) return std::nullopt;
  const auto count = TakeNumber(text, kMostCount);
  const auto time = count ? TakeNumber(text, kMostTime) : std::nullopt;
  // The text holds no line feed, and IsPlainUtf8 refuses a carriage return: a line that
  // is not empty and within the bound may be kept (IsKeepableLine).
  if (!time || *count == 0 || text.empty() || text.size() > kLongestKeptLine || !IsPlainUtf8(text)) {
    return std::nullopt;
  }
  return Entry{text, static_cast<std::uint32_t>(*count), *time};
}

// Whether `line` begins as an entry does, with a count and a time, whatever follows.
bool BeginsWithNumbers(std::string_view line) { return TakeNumber(line, kMostCount) && TakeNumber(line, kMostTime); }

// Calls `visit` with each line of `text` that a line feed ends (without it), the last
// first; what follows the last line feed is a line cut off. The line feeds are found
// forwards with find (memchr), a block at a time from the end, rather than byte by
// byte backwards: a line may span blocks, and a block's line feeds are all it holds.
template <typename Visit>
void ForEachLineNewestFirst(std::string_view text, Visit visit) {
  constexpr std::size_t kBlock = 1024;
  std::array<std::uint16_t, kBlock> feeds{};        // of the block, from its start, in order
  std::size_t later_feed = std::string_view::npos;  // that ends the line which the block ends in
  for (std::size_t block_end = text.size(); block_end > 0;) {
    const std::size_t block_start = block_end > kBlock ? block_end - kBlock : 0;
    const std::string_view block = text.substr(block_start, block_end - block_start);
    std::size_t count = 0;
    for (std::size_t at = block.find('\n'); at != std::string_view::npos; at = block.find('\n', at + 1)) {
      feeds[count++] = static_cast<std::uint16_t>(at);
    }
    while (count > 0) {
      const std::size_t feed = block_start + feeds[--count];
      if (later_feed != std::string_view::npos) visit(text.substr(feed + 1, later_feed - feed - 1));
      later_feed = feed;
    }
    block_end = block_start;
  }
  if (later_feed != std::string_view::npos) visit(text.substr(0, later_feed));
}

// Where each line read so far lies among the lines kept, by its text: open addressing
// in twice as many slots as lines may be kept, so that a slot is always free, all in
// one allocation rather than one for each line.
class LineIndex {
 public:
  explicit LineIndex(std::size_t most_lines) : slots_(std::bit_ceil(2 * most_lines + 1)) {}

  // The slot of `line`: its place in `lines` plus one, or 0 where it is not there yet.
  std::uint32_t& SlotOf(std::string_view line, const std::vector<KeptLine>& lines) {
    const std::size_t mask = slots_.size() - 1;
    const std::size_t hash = std::hash<std::string_view>{}(line);
    std::size_t at = hash & mask;
    while (slots_[at] != 0 && lines[slots_[at] - 1].line != line) at = (at + 1) & mask;
    return slots_[at];
  }

 private:
  std::vector<std::uint32_t> slots_;
};

}  // namespace

bool KeepsHistory(const SettingValue& stored) { return stored.text != "0"; }

std::string FormatHistory(const std::vector<KeptLine>& lines) {
  std::string text(kHistoryMark);
  std::size_t size = text.size();
  for (const KeptLine& kept : lines) size += kept.line.size() + kLongestNumbers;
  text.reserve(size);
  for (const KeptLine& kept : lines) {
    if (!IsKeepableLine(kept.line)) continue;
    text += std::to_string(kept.count);
    text += ' ';
    text += std::to_string(kept.time);
    text += ' ';
    text += kept.line;
    text += '\n';
  }
  return text;
}

namespace {

// ParseHistory's work, counting in `skipped` the lines that are neither entries nor
// empty nor the mark at the start.
std::vector<KeptLine> ParseEntries(std::string_view bytes, std::size_t& skipped) {
  bytes = bytes.substr(0, kMostHistoryBytes);
  // From the newest back, so that the newest place of a line is the one kept, and
  // the lines that a bound leaves out are the oldest.
  std::vector<KeptLine> newest_first;
  const std::size_t most_kept = std::min(Recall::kMostLines, bytes.size() / kShortestEntry);
  newest_first.reserve(most_kept);
  LineIndex place(most_kept);
  const std::string_view mark = kHistoryMark.substr(0, kHistoryMark.size() - 1);
  ForEachLineNewestFirst(bytes, [&](std::string_view line) {
    const std::optional<Entry> entry = ParseEntry(line);
    if (!entry) {
      if (!line.empty() && (line.data() != bytes.data() || line != mark)) ++skipped;
      return;
    }
    std::uint32_t& slot = place.SlotOf(entry->line, newest_first);
    if (slot != 0) {
      KeptLine& later = newest_first[slot - 1];
      later.count = later.count > UINT32_MAX - entry->count ? UINT32_MAX : later.count + entry->count;
      later.time = std::max(later.time, entry->time);
    } else if (newest_first.size() < most_kept) {
      newest_first.push_back({std::string(entry->line), entry->count, entry->time});
      slot = static_cast<std::uint32_t>(newest_first.size());
    }
  });
  std::reverse(newest_first.begin(), newest_first.end());
  return newest_first;
}

}  // namespace

std::vector<KeptLine> ParseHistory(std::string_view bytes) {
  std::size_t skipped = 0;
  return ParseEntries(bytes, skipped);
}

HistoryText ReadHistory(std::string_view bytes) {
  HistoryText text;
  text.own = bytes.empty() || bytes.starts_with(kHistoryMark);
  if (!text.own) return text;
  std::size_t skipped = 0;
  text.lines = ParseEntries(bytes, skipped);
  text.lines_skipped = skipped > 0 || bytes.size() > kMostHistoryBytes || (!bytes.empty() && !bytes.ends_with('\n'));
  return text;
}

bool IsOldHistory(std::string_view bytes) {
  if (bytes.empty() || !bytes.ends_with('\n')) return false;
  bool old = true;
  ForEachLineNewestFirst(bytes, [&](std::string_view line) { old = old && (line.empty() || BeginsWithNumbers(line)); });
  return old;
}

namespace {

// The lines of a file of the releases before in `folder`; nothing when there is none.
std::optional<std::vector<KeptLine>> OldFileLines(const Files& files, const std::string& folder) {
  const FileRead old = files.ReadStart(files.PathIn(folder, kOldHistoryFileName), kMostHistoryBytes);
  if (old.outcome != FileRead::Outcome::Read || !IsOldHistory(old.bytes)) return std::nullopt;
  return ParseHistory(old.bytes);
}

}  // namespace

HistoryFile::HistoryFile(const Files& files, std::function<HistoryPlace()> place)
    : files_(files), place_(std::move(place)) {}

std::optional<std::vector<KeptLine>> HistoryFile::StartingLines(const std::string& folder, const FileRead& read) const {
  if (read.outcome == FileRead::Outcome::Failed) return std::nullopt;
  if (read.outcome == FileRead::Outcome::Missing) {
    return OldFileLines(files_, folder).value_or(std::vector<KeptLine>());
  }
  HistoryText text = ReadHistory(read.bytes);
  if (!text.own) return std::nullopt;
  // What cannot be read is kept aside before the file is written without it.
  if (text.lines_skipped && !files_.Replace(files_.PathIn(folder, kHistoryCopyName), read.bytes)) {
    return std::nullopt;
  }
  return std::move(text.lines);
}

std::optional<std::vector<KeptLine>> HistoryFile::Load() const {
  const std::string folder = place_().folder;
  const FileRead read = files_.ReadStart(files_.PathIn(folder, kHistoryFileName), kMostHistoryBytes);
  if (read.outcome == FileRead::Outcome::Missing) return OldFileLines(files_, folder);
  if (read.outcome != FileRead::Outcome::Read) return std::nullopt;
  HistoryText text = ReadHistory(read.bytes);
  if (!text.own) return std::nullopt;
  return std::move(text.lines);
}

std::optional<std::vector<KeptLine>> HistoryFile::Change(const std::function<void(Recall&)>& change) const {
  // The first try takes the lock only for its last step; a try that another copy's
  // write came before takes it for the whole of the next, which the others then wait
  // for. A few, for a lock given up on a disk that is slower than the wait for it.
  constexpr int kTries = 10;
  const HistoryPlace place = place_();
  const std::string path = files_.PathIn(place.folder, kHistoryFileName);
  if (path.empty()) return std::nullopt;
  if (place.users && !files_.MakeFolders(place.folder)) return std::nullopt;
  std::optional<std::vector<KeptLine>> written;
  const auto attempt = [&](LockHeld held) {
    const FileRead read = files_.ReadStart(path, kMostHistoryBytes);
    std::optional<std::vector<KeptLine>> start = StartingLines(place.folder, read);
    if (!start) return ReplaceOutcome::Failed;
    Recall lines;
    lines.Replace(std::move(*start));
    change(lines);
    const auto unchanged = [&] { return files_.ReadStart(path, kMostHistoryBytes) == read; };
    const ReplaceOutcome outcome = files_.ReplaceIfUnchanged(path, FormatHistory(lines.lines()), unchanged, held);
    if (outcome == ReplaceOutcome::Replaced) written = std::move(lines).TakeLines();
    return outcome;
  };
  ReplaceOutcome outcome = attempt(LockHeld::No);
  for (int tries = 1; outcome == ReplaceOutcome::Changed && tries < kTries; ++tries) {
    files_.WhileLocked(path, [&] {
      outcome = attempt(LockHeld::ByCaller);
      return outcome == ReplaceOutcome::Replaced;
    });
  }
  return written;
}

}  // namespace quorvast
