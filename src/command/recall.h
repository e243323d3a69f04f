// Up and Down in the box: the lines run during this run, newest first, as a shell
// recalls them: the last kMostLines of them, kept for the whole run (the history
// window keeps every line while it lives) and never written anywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvast {

class Recall {
 public:
  // A long run's memory stays bounded; the oldest line goes first.
  static constexpr std::size_t kMostLines = 1000;

  // A line was run. The same line as the newest adds no step.
  void Add(std::string_view line);

  // Up, with `shown` in the box: the line before the one recalled, or the newest
  // when nothing is recalled; nothing when there is none further back. The first Up
  // keeps `shown` as the draft that Down gives back past the newest line.
  std::optional<std::string> Back(std::string_view shown);
  // Down, with `shown` in the box: the line after the one recalled, or the draft past
  // the newest; nothing while no line is recalled.
  std::optional<std::string> Forward(std::string_view shown);

  // Oldest first.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Recalling lasts while the box shows the recalled line: an edit ends it.
  bool Recalling(std::string_view shown) const;

  std::vector<std::string> lines_;
  std::optional<std::size_t> position_;  // the line recalled
  std::string draft_;
};

}  // namespace quorvast
