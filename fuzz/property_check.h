// What a fuzz target does when one of its properties fails: it says which property and
// shows the input, then aborts, so that libFuzzer keeps the input as a crash and a
// corpus replay fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvast::fuzz {

// The bytes with everything outside printable ASCII as \xNN, cut after `limit` bytes.
std::string Escaped(std::string_view bytes, std::size_t limit = 300);

// A hash of the input, for a target that checks only part of what it could on each
// input: the same input, the same checks (a saved input replays as it failed), and
// over many inputs every choice.
std::uint64_t InputHash(std::string_view bytes);

// Which of `count` choices (more than none) a hash picks.
inline std::size_t Picked(std::uint64_t hash, std::size_t count) { return static_cast<std::size_t>(hash % count); }

class PropertyCheck {
 public:
  explicit PropertyCheck(std::string_view input) : input_(input) {}

  // Aborts, naming `property`, when it does not hold.
  void operator()(bool holds, std::string_view property) const {
    if (!holds) Fail(property);
  }

 private:
  [[noreturn]] void Fail(std::string_view property) const;

  std::string_view input_;
};

}  // namespace quorvast::fuzz
