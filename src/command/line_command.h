// The typed line, turned into what the box should do with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

enum class LineKind { Blank, ExitWord, SetupWord, Launch };

struct LineCommand {
  LineKind kind = LineKind::Blank;
  std::string file;                       // Launch: the text before the first space
  std::optional<std::string> parameters;  // Launch: the text after it; absent with no space
  bool operator==(const LineCommand&) const = default;
};

// Interprets a line of UTF-8 text. Never fails: every text is one of the kinds.
// - Blank: nothing but spaces (or nothing at all).
// - ExitWord / SetupWord: the whole trimmed line is "EXIT" / "SETUP" in any case.
//   A letter counts as its capital when its upper case is that capital, so the
//   dotless i (U+0131) and the long s (U+017F) match I and S as upper-casing does.
// - Launch: anything else. The trimmed line is split at its first space: the file is
//   what stands before it, the parameters everything after it, exactly as it stands
//   (further spaces included). With no space the parameters are absent, not empty.
//   Quotes, tabs and control characters are not separators and are kept as typed.
LineCommand ParseLine(std::string_view text);

}  // namespace quorvast
