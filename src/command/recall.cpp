/*
 * Keeps the run lines in one vector, oldest first, and walks it back and forth for the box. The
 * walk's place is an index into that vector, so Add, Remove and Replace clear it when they change
 * the lines. A walk goes on only while the box still shows the line at that index; otherwise Back
 * starts afresh from the newest line, with the shown text as the draft.
 */
#include "command/recall.h"

#include <algorithm>
#include <ctime>

namespace quorvast {

std::int64_t NowInSeconds() {
  // The C library's clock: the chrono one would bring its threads library's imports
  // into the Windows program.
  return static_cast<std::int64_t>(std::time(nullptr));
}

bool IsKeepableLine(std::string_view line) {
  return !line.empty() && line.size() <= kLongestKeptLine && line.find('\n') == std::string_view::npos &&
         line.find('\r') == std::string_view::npos;
}

void Recall::Add(std::string_view line, std::int64_t time) {
  position_.reset();
  if (!IsKeepableLine(line)) return;
  KeptLine kept{std::string(line), 1, time};
  const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const KeptLine& k) { return k.line == line; });
  if (found != lines_.end()) {
    // The count stays at UINT32_MAX once there, rather than wrapping to 0.
    kept.count = found->count == UINT32_MAX ? found->count : found->count + 1;
    // A clock set back does not make the last run earlier: kept at 100 and run again at 90, the
    // line stays at 100.
    kept.time = std::max(time, found->time);
    lines_.erase(found);
  }
  // Comes after the earlier copy is erased, so running a kept line again in a full list pushes no
  // other line out: 500 become 499, then 500.
  if (lines_.size() >= kMostLines) lines_.erase(lines_.begin());
  lines_.push_back(std::move(kept));
}

bool Recall::Remove(std::string_view line) {
  const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const KeptLine& k) { return k.line == line; });
  if (found == lines_.end()) return false;
  lines_.erase(found);
  position_.reset();
  return true;
}

void Recall::Replace(std::vector<KeptLine> lines) {
  position_.reset();
  if (lines.size() > kMostLines) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kMostLines));
  lines_ = std::move(lines);
}

bool Recall::Recalling(std::string_view shown) const { return position_ && lines_[*position_].line == shown; }

bool Recall::Walks(const KeptLine& kept, std::string_view draft) {
  return kept.line.starts_with(draft) && kept.line != draft;
}

std::optional<std::string> Recall::Back(std::string_view shown) {
  const bool recalling = Recalling(shown);
  std::string draft = recalling ? draft_ : std::string(shown);
  // The index is tested before it is lowered, so the search starts one below: at 2 from position
  // 3, at 4 in a fresh walk over 5 lines.
  for (std::size_t at = recalling ? *position_ : lines_.size(); at-- > 0;) {
    if (!Walks(lines_[at], draft)) continue;
    draft_ = std::move(draft);
    position_ = at;
    return lines_[at].line;
  }
  // At the oldest match a walk keeps its position and draft, so Down still works from there.
  if (!recalling) position_.reset();
  return std::nullopt;
}

std::optional<std::string> Recall::Forward(std::string_view shown) {
  if (!Recalling(shown)) {
    position_.reset();
    return std::nullopt;
  }
  for (std::size_t at = *position_ + 1; at < lines_.size(); ++at) {
    if (!Walks(lines_[at], draft_)) continue;
    position_ = at;
    return lines_[at].line;
  }
  position_.reset();
  return draft_;
}

}  // namespace quorvast
