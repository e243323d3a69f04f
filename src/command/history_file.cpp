#include "command/history_file.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "platform/files.h"
#include "settings/settings.h"

namespace quorvast {
namespace {

// Well-formed UTF-8 with no control character but the tab.
bool IsPlainUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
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

// A number in decimal digits followed by one space, taken off the front of `text`.
template <typename Number>
std::optional<Number> TakeNumber(std::string_view& text) {
  const auto space = text.find(' ');
  if (space == 0 || space == std::string_view::npos) return std::nullopt;
  // A digit first, so that from_chars, which takes a minus sign, reads digits alone.
  if (text.front() < '0' || text.front() > '9') return std::nullopt;
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + space, number);
  if (error != std::errc() || end != text.data() + space) return std::nullopt;
  text.remove_prefix(space + 1);
  return number;
}

// An entry of the file, its line still in the file's text.
struct Entry {
  std::string_view line;
  std::uint32_t count = 0;
  std::int64_t time = 0;
};

std::optional<Entry> ParseEntry(std::string_view text) {
  if (text.size() > kLongestHistoryLine) return std::nullopt;
  const auto count = TakeNumber<std::uint32_t>(text);
  const auto time = count ? TakeNumber<std::int64_t>(text) : std::nullopt;
  // The text holds no line feed, and IsPlainUtf8 refuses a carriage return: a line that
  // is not empty may be kept (IsKeepableLine).
  if (!time || *count == 0 || text.empty() || !IsPlainUtf8(text)) return std::nullopt;
  return Entry{text, *count, *time};
}

// The longest count and time with their spaces, and the shortest entry ("1 1 a\n").
constexpr std::size_t kLongestNumbers = 10 + 1 + 20 + 1;
constexpr std::size_t kShortestEntry = 6;

}  // namespace

bool KeepsHistory(const SettingValue& stored) { return stored.text != "0"; }

std::string FormatHistory(const std::vector<KeptLine>& lines) {
  std::string text;
  std::size_t size = 0;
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

std::vector<KeptLine> ParseHistory(std::string_view bytes) {
  bytes = bytes.substr(0, kMostHistoryBytes);
  // From the newest back, so that the newest place of a line is the one kept, and
  // the lines that a bound leaves out are the oldest.
  std::vector<KeptLine> newest_first;
  // A line's index in newest_first, by its text in `bytes`.
  std::unordered_map<std::string_view, std::size_t> place;
  const std::size_t most_kept = std::min(Recall::kMostLines, bytes.size() / kShortestEntry);
  newest_first.reserve(most_kept);
  place.reserve(most_kept);
  std::size_t end = bytes.rfind('\n');
  while (end != std::string_view::npos) {
    const std::size_t before = end == 0 ? std::string_view::npos : bytes.rfind('\n', end - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    const std::optional<Entry> entry = ParseEntry(bytes.substr(start, end - start));
    end = before;
    if (!entry) continue;
    if (const auto found = place.find(entry->line); found != place.end()) {
      KeptLine& later = newest_first[found->second];
      later.count = later.count > UINT32_MAX - entry->count ? UINT32_MAX : later.count + entry->count;
      later.time = std::max(later.time, entry->time);
    } else if (newest_first.size() < Recall::kMostLines) {
      place.emplace(entry->line, newest_first.size());
      newest_first.push_back({std::string(entry->line), entry->count, entry->time});
    }
  }
  return {std::make_move_iterator(newest_first.rbegin()), std::make_move_iterator(newest_first.rend())};
}

HistoryFile::HistoryFile(const Files& files, std::function<HistoryPlace()> place)
    : files_(files), place_(std::move(place)) {}

std::string HistoryFile::Path() const { return files_.PathIn(place_().folder, kHistoryFileName); }

std::optional<std::vector<KeptLine>> HistoryFile::Load() const {
  const FileRead read = files_.ReadStart(Path(), kMostHistoryBytes);
  if (read.outcome != FileRead::Outcome::Read) return std::nullopt;
  return ParseHistory(read.bytes);
}

std::optional<std::vector<KeptLine>> HistoryFile::Change(const std::function<void(Recall&)>& change) const {
  const HistoryPlace place = place_();
  const std::string path = files_.PathIn(place.folder, kHistoryFileName);
  if (path.empty()) return std::nullopt;
  // The folder first, so that the lock (which another copy takes too) has it to be
  // taken in.
  if (place.users && !files_.MakeFolders(place.folder)) return std::nullopt;
  std::optional<std::vector<KeptLine>> written;
  files_.WhileLocked(path, [&] {
    const FileRead read = files_.ReadStart(path, kMostHistoryBytes);
    if (read.outcome == FileRead::Outcome::Failed) return false;
    Recall lines;
    lines.Replace(ParseHistory(read.bytes));
    change(lines);
    if (!files_.Replace(path, FormatHistory(lines.lines()))) return false;
    written = lines.lines();
    return true;
  });
  return written;
}

}  // namespace quorvast
