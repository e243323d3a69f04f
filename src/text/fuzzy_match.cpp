#include "text/fuzzy_match.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "text/utf8.h"

namespace quorvast {
namespace {

// The base letters of U+00C0 to U+017F ('?' for a sign or a letter of none).
constexpr std::string_view kLatinBases =
    "aaaaaaaceeeeiiiidnooooo?ouuuuy?saaaaaaaceeeeiiiidnooooo?ouuuuy?y"  // Latin-1
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllllllln"
    "nnnnnnnnoooooooorrrrrrsssssssstttttt"
    "uuuuuuuuuuuuwwyyyzzzzzzs";  // Latin Extended-A

// The scores, after fzy's: a run of letters counts most, then the start of the name,
// a word's start, a capital inside a word; each letter skipped costs a little, inside
// the match more than before or after it.
constexpr int kRun = 200;
constexpr int kNameStart = 180;
constexpr int kWordStart = 160;
constexpr int kCapital = 140;
constexpr int kInnerGap = 2;
constexpr int kOuterGap = 1;
constexpr int kNone = INT_MIN / 2;

char32_t Folded(char32_t point) {
  if (point >= U'A' && point <= U'Z') return point + (U'a' - U'A');
  if (point >= 0xC0 && point <= 0x17F && kLatinBases[point - 0xC0] != '?') {
    return static_cast<char32_t>(kLatinBases[point - 0xC0]);
  }
  return point;
}

bool IsWordCharacter(char32_t point) {
  if (point >= kNotUtf8) return false;
  if (point < 0x80) {
    return (point >= U'a' && point <= U'z') || (point >= U'A' && point <= U'Z') || (point >= U'0' && point <= U'9');
  }
  return point != 0xD7 && point != 0xF7;  // beyond ASCII, letters but for the signs of Latin-1
}

bool IsLowerAscii(char32_t point) { return point >= U'a' && point <= U'z'; }
bool IsUpperAscii(char32_t point) { return point >= U'A' && point <= U'Z'; }

// What a letter of the name earns where a match lands on it after a gap.
std::vector<int> StartBonuses(const std::u32string& points) {
  std::vector<int> bonuses(points.size(), 0);
  for (std::size_t j = 0; j < points.size(); ++j) {
    if (!IsWordCharacter(points[j])) continue;
    if (j == 0) {
      bonuses[j] = kNameStart;
    } else if (!IsWordCharacter(points[j - 1])) {
      bonuses[j] = kWordStart;
    } else if (IsLowerAscii(points[j - 1]) && IsUpperAscii(points[j])) {
      bonuses[j] = kCapital;
    }
  }
  return bonuses;
}

struct Typed {
  std::u32string letters;
  bool after_space[kMostTypedLetters] = {};  // the letter follows a typed space
};

Typed TypedLetters(std::string_view text) {
  Typed typed;
  bool space = false;
  for (const char32_t point : CodePoints(text, kMostTypedLetters * 4)) {
    if (point == U' ') {
      space = !typed.letters.empty();
      continue;
    }
    if (typed.letters.size() == kMostTypedLetters) break;
    typed.after_space[typed.letters.size()] = space;
    typed.letters += Folded(point);
    space = false;
  }
  return typed;
}

// The best score of `typed` in `name` (kNone when there is none), after fzy's
// dynamic programme. With `word_starts`, a letter lands after a gap only on a word's
// start, and after a typed space never in a run.
int BestScore(const Typed& typed, const std::u32string& name, const std::vector<int>& bonuses, bool word_starts) {
  const std::size_t m = typed.letters.size();
  const std::size_t n = name.size();
  std::vector<int> ending(n, kNone);  // the letter i of the text on the name's letter j
  std::vector<int> best(n, kNone);    // the letters to i within the name's letters to j
  std::vector<int> ending_before(n, kNone);
  std::vector<int> best_before(n, kNone);
  for (std::size_t i = 0; i < m; ++i) {
    const int gap = i + 1 == m ? kOuterGap : kInnerGap;
    for (std::size_t j = 0; j < n; ++j) {
      int score = kNone;
      if (name[j] == typed.letters[i]) {
        const bool may_start = !word_starts || bonuses[j] != 0;
        if (i == 0) {
          if (may_start) score = bonuses[j] - kOuterGap * static_cast<int>(j);
        } else if (j > 0) {
          if (may_start && best_before[j - 1] > kNone) score = best_before[j - 1] + bonuses[j];
          const bool may_run = !word_starts || !typed.after_space[i];
          if (may_run && ending_before[j - 1] > kNone) score = std::max(score, ending_before[j - 1] + kRun);
        }
      }
      ending[j] = score;
      best[j] = std::max(score, j > 0 && best[j - 1] > kNone ? best[j - 1] - gap : kNone);
    }
    ending.swap(ending_before);
    best.swap(best_before);
  }
  return best_before[n - 1];
}

bool InOrder(const std::u32string& letters, const std::u32string& name) {
  std::size_t j = 0;
  for (const char32_t letter : letters) {
    while (j < name.size() && name[j] != letter) ++j;
    if (j == name.size()) return false;
    ++j;
  }
  return true;
}

}  // namespace

std::u32string FoldedLetters(std::string_view text) {
  std::u32string points = CodePoints(text, text.size());
  for (char32_t& point : points) point = Folded(point);
  return points;
}

std::optional<FuzzyScore> FuzzyMatch(std::string_view typed_text, std::string_view name_text) {
  const Typed typed = TypedLetters(typed_text);
  if (typed.letters.empty()) return std::nullopt;
  const std::u32string points = CodePoints(name_text, kMostNameLetters);
  std::u32string name = points;
  for (char32_t& point : name) point = Folded(point);
  if (!InOrder(typed.letters, name)) return std::nullopt;
  const std::vector<int> bonuses = StartBonuses(points);
  if (const int score = BestScore(typed, name, bonuses, true); score > kNone) return FuzzyScore{true, score};
  return FuzzyScore{false, BestScore(typed, name, bonuses, false)};
}

}  // namespace quorvast
