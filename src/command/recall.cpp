#include "command/recall.h"

namespace quorvast {

void Recall::Add(std::string_view line) {
  position_.reset();
  if (!lines_.empty() && lines_.back() == line) return;
  if (lines_.size() == kMostLines) lines_.erase(lines_.begin());
  lines_.emplace_back(line);
}

bool Recall::Recalling(std::string_view shown) const { return position_ && lines_[*position_] == shown; }

std::optional<std::string> Recall::Back(std::string_view shown) {
  if (!Recalling(shown)) {
    if (lines_.empty()) return std::nullopt;
    draft_ = shown;
    position_ = lines_.size() - 1;
  } else if (*position_ == 0) {
    return std::nullopt;
  } else {
    --*position_;
  }
  return lines_[*position_];
}

std::optional<std::string> Recall::Forward(std::string_view shown) {
  if (!Recalling(shown)) {
    position_.reset();
    return std::nullopt;
  }
  if (*position_ + 1 < lines_.size()) return lines_[++*position_];
  position_.reset();
  return draft_;
}

}  // namespace quorvast
