/*
 * Picks between an English text and its translation, puts a value into a pattern, and works out
 * menu access keys and the catalogue that suits a language. Translated asks the catalogue and uses
 * Placeholders to compare both texts before it lets the translation through. AccessKey and
 * AccessKeyMarks walk a caption with the same ForEachMark, so they agree on what a mark is, and
 * AccessKeysUnique builds on both. No state is kept between calls.
 */
#include "text/catalogue.h"

#include <algorithm>

#include "text/ascii_case.h"

namespace quorvast {
namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // 0xF8 and above fail the test before and give 1 here; 0x80 to 0xBF reach the last return.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Calls `mark` with the position of each lone '&' in `caption`.
template <typename Mark>
void ForEachMark(std::string_view caption, Mark mark) {
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // Pairs are taken from the left: in "&&&x" the first two are skipped and the mark is at
    // position 2.
    if (i + 1 < caption.size() && caption[i + 1] == '&') {
      ++i;
      continue;
    }
    mark(i);
  }
}

}  // namespace

std::string_view Translated(const Catalogue* catalogue, std::string_view english) {
  if (catalogue == nullptr || english.empty()) return english;
  const std::optional<std::string_view> translation = catalogue->Find(english);
  if (!translation || translation->empty()) return english;
  // The order counts too: "%d of %s" is refused for "%s of %d".
  if (Placeholders(*translation) != Placeholders(english)) return english;
  return *translation;
}

std::vector<std::string_view> Placeholders(std::string_view text) {
  std::vector<std::string_view> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    // Flags, width and precision, then the conversion letter.
    std::size_t end = i + 1;
    while (end < text.size() && std::string_view("0123456789.-+ #'lhzjt$").find(text[end]) != std::string_view::npos) {
      ++end;
    }
    // Takes in the conversion letter, so "%-5.1f" is one placeholder; at the end of the text there
    // is none to take.
    if (end < text.size()) ++end;
    found.push_back(text.substr(i, end - i));
    i = end - 1;
  }
  return found;
}

std::string FormatText(std::string_view pattern, std::string_view value) {
  std::string text;
  bool replaced = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == '%') {
        text += '%';
        ++i;
        continue;
      }
      if (pattern[i + 1] == 's' && !replaced) {
        // The value is not scanned again, so a '%' within it stays: "%s: 50%%" with "a%%" gives
        // "a%%: 50%".
        text += value;
        replaced = true;
        ++i;
        continue;
      }
    }
    text += pattern[i];
  }
  return text;
}

std::optional<std::string> AccessKey(std::string_view caption) {
  std::optional<std::string> key;
  ForEachMark(caption, [&](std::size_t at) {
    // ForEachMark can't be stopped early, so marks after the first key are passed over here.
    if (key || at + 1 >= caption.size()) return;
    // A sequence cut off by the caption's end is held to the bytes that are left.
    const std::size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(caption[at + 1])), caption.size() - at - 1);
    std::string character(caption.substr(at + 1, length));
    if (character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z')
      character[0] = static_cast<char>(character[0] - 'A' + 'a');
    key = std::move(character);
  });
  return key;
}

int AccessKeyMarks(std::string_view caption) {
  int marks = 0;
  ForEachMark(caption, [&](std::size_t) { ++marks; });
  return marks;
}

bool AccessKeysUnique(std::span<const std::string_view> captions) {
  std::vector<std::string> keys;
  for (const std::string_view caption : captions) {
    if (AccessKeyMarks(caption) > 1) return false;
    // "&File" and "&find" clash, as both give "f". A caption that ends in its only '&' has a mark
    // but no key, and adds nothing.
    if (std::optional<std::string> key = AccessKey(caption)) {
      if (std::find(keys.begin(), keys.end(), *key) != keys.end()) return false;
      keys.push_back(std::move(*key));
    }
  }
  return true;
}

std::optional<std::size_t> BestLanguage(std::span<const std::string_view> available, std::string_view language,
                                        std::string_view country) {
  if (language.empty()) return std::nullopt;
  const std::string both = std::string(language) + "_" + std::string(country);
  // The wanted names are the outer loop, so "pt_BR" wins even where "pt" stands before it in the
  // list.
  for (const std::string_view wanted : {std::string_view(both), language}) {
    for (std::size_t i = 0; i < available.size(); ++i) {
      if (EqualsIgnoringAsciiCase(available[i], wanted)) return i;
    }
  }
  return std::nullopt;
}

}  // namespace quorvast
