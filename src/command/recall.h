// The lines run, kept across runs: what Up and Down recall in the box and what the
// completion list offers first. Each line is kept once, with how often and when it
// was last run; a line run again moves to the newest place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvast {

struct KeptLine {
  std::string line;
  std::uint32_t count = 1;  // how often it was run
  std::int64_t time = 0;    // when it was last run: seconds since 1970 (UTC)
  bool operator==(const KeptLine&) const = default;
};

class Recall {
 public:
  // The oldest line goes first once there are more.
  static constexpr std::size_t kMostLines = 500;

  // A line was run at `time`: it moves to the newest place with its count raised, or
  // joins there with a count of 1. A line that IsKeepableLine refuses is not kept
  // (the file keeps one line an entry, within a bound).
  void Add(std::string_view line, std::int64_t time);
  // Forgets `line`; false when it was not kept.
  bool Remove(std::string_view line);
  // The kept lines become `lines` (oldest first), as another copy may have changed
  // them; the newest kMostLines of them are kept. Ends any recalling.
  void Replace(std::vector<KeptLine> lines);

  // Up, with `shown` in the box. The first Up keeps `shown` as the draft, which Down
  // gives back past the newest line; each Up then recalls the next older line that
  // begins with the draft (byte for byte, as a shell's history search does; all lines
  // for an empty draft) and differs from it. Nothing when there is none further back.
  std::optional<std::string> Back(std::string_view shown);
  // Down, with `shown` in the box: the next newer line that begins with the draft, or
  // the draft past the newest; nothing while no line is recalled.
  std::optional<std::string> Forward(std::string_view shown);

  // Oldest first, each line once.
  const std::vector<KeptLine>& lines() const { return lines_; }
  // The lines, taken out of a Recall that is done with.
  std::vector<KeptLine> TakeLines() && { return std::move(lines_); }

 private:
  // Recalling lasts while the box shows the recalled line: an edit ends it.
  bool Recalling(std::string_view shown) const;
  // Whether Up and Down stop at `kept` for `draft`.
  static bool Walks(const KeptLine& kept, std::string_view draft);

  std::vector<KeptLine> lines_;
  std::optional<std::size_t> position_;  // the line recalled
  std::string draft_;
};

// The time now, in seconds since 1970 (UTC).
std::int64_t NowInSeconds();

// The longest line kept, in bytes of UTF-8: one bound for what is kept and what the
// file's reader takes (a longer line still runs, and shows in the History window).
inline constexpr std::size_t kLongestKeptLine = 4096;

// Whether `line` may be kept: not empty, no line break in it, and no longer than
// kLongestKeptLine.
bool IsKeepableLine(std::string_view line);

}  // namespace quorvast
