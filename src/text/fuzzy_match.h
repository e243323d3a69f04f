// Matching a typed text against a name the way people type it: the text's letters in
// the name in order, without regard to case (and for Latin letters, to accents),
// scored so that word starts, runs of letters together and an early first letter
// count for more and gaps for less. Pure, on UTF-8 strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

struct FuzzyScore {
  // Every letter typed lies at the start of a word of the name or right after the one
  // before it, and each letter after a typed space starts a word: "vsc" and "code" in
  // "Visual Studio Code", "lo wr" in "LibreOffice Writer". Such matches go first.
  bool at_word_starts = false;
  // Higher is better; comparable between the names of one typed text.
  int score = 0;
  bool operator==(const FuzzyScore&) const = default;
};

// Letters as matching sees them: lower case for ASCII, the Latin letters of Latin-1
// and Latin Extended-A as their base letter ("É" as "e"), every other character as it
// stands, a byte that is no UTF-8 as a character of its own that no letter matches.
std::u32string FoldedLetters(std::string_view text);

// How well `typed` matches `name`; nothing when its letters are not all in the name
// in order. Spaces in `typed` are no letters, but part its words. Nothing for a text
// without letters. Only the first kMostNameLetters of a name and kMostTypedLetters of
// the text count: junk of any length costs a bounded time.
inline constexpr std::size_t kMostNameLetters = 256;
inline constexpr std::size_t kMostTypedLetters = 64;
std::optional<FuzzyScore> FuzzyMatch(std::string_view typed, std::string_view name);

}  // namespace quorvast
