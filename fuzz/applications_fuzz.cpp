// Fuzz target: the desktop-entry reader and the name matcher over any bytes: the
// input read as an entry, and its first line typed against the rest as a name; and the
// icons' readers: the input as a theme's index (which the entry's icon is looked up
// in), as a settings manager's bytes, and as an icon file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "command/desktop_entry.h"
#include "command/icon_image.h"
#include "command/icon_theme.h"
#include "property_check.h"
#include "text/fuzzy_match.h"

namespace quorvast::fuzz {
namespace {

// Text that the reader refuses ends the check at once: refusal is a valid outcome, so the
// properties are asked only of an entry that was returned.
void CheckEntry(std::string_view text, const PropertyCheck& check) {
  const std::vector<std::string> languages = LocaleKeys("de_DE.UTF-8@euro");
  const auto entry = ReadDesktopEntry(text, languages);
  if (!entry) return;
  check(text.size() <= kMostEntryBytes && text.find('\0') == std::string_view::npos,
        "an entry is read only from text of a bounded size without NUL bytes");
  // Written as an implication: both names empty passes, and only a default name beside an empty
  // name fails.
  check(!entry->name.empty() || entry->default_name.empty(), "an entry with a default name has a name");
  if (const auto arguments = ExecArguments(entry->exec, {"icon", "Name", "/f.desktop"})) {
    check(!arguments->empty() && !arguments->front().empty(), "the Exec line gives a program first");
  }
}

// One theme, "T", whose index is the input, and an icon of each of its folders.
class OneTheme final : public IconFiles {
 public:
  // Keeps a view of the index, not a copy, so the text must outlive this object; ReadText makes a
  // fresh string for each caller.
  explicit OneTheme(std::string_view index) : index_(index) {}
  std::optional<std::string> ReadText(const std::string& path, std::size_t most_bytes) const override {
    // An index over the caller's limit is reported like a missing file, never cut short.
    if (path != "/base/T/index.theme" || index_.size() > most_bytes) return std::nullopt;
    return std::string(index_);
  }
  bool IsFile(const std::string& path) const override { return path.ends_with(".png"); }
  std::optional<std::vector<std::string>> FileNames(const std::string& folder) const override {
    if (!folder.starts_with("/base")) return std::nullopt;
    return std::vector<std::string>{"name.png", "name.xpm", "name.svg", "index.theme"};
  }
  // The stamp of a folder is the same at every call, so to the finder nothing ever changes. The
  // repeated look-up in CheckIcons rests on this.
  std::uint64_t FolderStamp(const std::string& folder) const override { return folder.starts_with("/base") ? 1 : 0; }

 private:
  std::string_view index_;
};

// The three readers get the same bytes independently, and input that one refuses still reaches the
// next.
void CheckIcons(std::string_view text, const PropertyCheck& check) {
  if (const auto theme = ReadIconThemeIndex(text)) {
    for (const IconDirectory& directory : theme->directories) {
      check(directory.size > 0 && directory.scale > 0 && !directory.path.starts_with('/') &&
                directory.path.find("..") == std::string::npos,
            "a theme's directory has a size and lies in the theme's folder");
    }
    const OneTheme files(text);
    IconFinder finder(files, {"/base"}, "T");
    const auto entry = ReadDesktopEntry(text, {});
    // Without an icon in the entry the look-up uses "name", the stem of the files that OneTheme
    // lists.
    const std::string icon = entry && !entry->icon.empty() ? entry->icon : "name";
    const std::string found = finder.Find(icon, 24, 2);
    finder.ForgetChanged();
    check(finder.Find(icon, 24, 2) == found, "a look-up after nothing changed finds the same");
    check(found.empty() || found == icon || (found.starts_with("/base/") && found.find("/../") == std::string::npos),
          "an icon is found in the base folders, or is the absolute path given");
  }
  if (const auto value = XSettingsString(text, "Net/IconThemeName")) {
    check(value->size() <= text.size(), "a setting's string lies within the bytes");
  }
  if (const auto image = CheckIconImage(text)) {
    check(image->width >= 1 && image->width <= kMostIconSide && image->height >= 1 && image->height <= kMostIconSide,
          "an icon to decode has sides within the bound");
    // Strictly more strings than rows, because an XPM's rows follow its header and colour strings.
    check(
        image->format == IconImage::Format::Png || image->xpm_strings.size() > static_cast<std::size_t>(image->height),
        "an XPM to decode has all its rows");
  }
}

// Compares with ASCII ranges, so any byte of a multi-byte UTF-8 letter fails. Empty text passes,
// which is why CheckMatch tests for it separately.
bool IsAlphanumericAndSpaces(std::string_view text) {
  for (const char c : text) {
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric && c != ' ') return false;
  }
  return true;
}

// Works out by a plain subsequence search whether a match is due and compares that with
// FuzzyMatch. The score's value is not checked, only its presence.
void CheckMatch(std::string_view typed, std::string_view name, const PropertyCheck& check) {
  const auto score = FuzzyMatch(typed, name);
  std::u32string letters;
  for (const char32_t letter : FoldedLetters(typed)) {
    // Spaces are dropped from the typed text but stay in the name, where the search steps over
    // them.
    if (letter != U' ') letters += letter;
  }
  const std::u32string folded = FoldedLetters(name);
  const bool bounded = letters.size() <= kMostTypedLetters && folded.size() <= kMostNameLetters;
  // Beyond either limit this search makes no claim about the result.
  if (bounded) {
    std::size_t j = 0;
    for (const char32_t letter : letters) {
      while (j < folded.size() && folded[j] != letter) ++j;
      // One past the size marks a failure and stays so for the remaining letters. Typed "aa"
      // against "a": the first letter moves j to 1, the second finds nothing and sets 2, which is
      // over the size 1. A match on the last letter leaves j equal to the size, which still
      // counts.
      if (j < folded.size())
        ++j;
      else
        j = folded.size() + 1;
    }
    const bool in_order = !letters.empty() && j <= folded.size();
    check(score.has_value() == in_order, "a name matches exactly when the typed letters are in it in order");
  }
  // The cut is in bytes and may split a letter, but such a head then fails the ASCII test.
  const std::string_view head = name.substr(0, 64);
  if (!head.empty() && head.front() != ' ' && IsAlphanumericAndSpaces(head)) {
    const auto itself = FuzzyMatch(head, head);
    check(itself && itself->at_word_starts, "a plain name typed whole matches itself at its word starts");
  }
}

// Only the first newline splits: "ab\nabc" types "ab" against "abc", and later newlines belong to
// the name. Input without a newline skips the match.
void Check(std::string_view input) {
  const PropertyCheck check(input);
  CheckEntry(input, check);
  CheckIcons(input, check);
  const auto newline = input.find('\n');
  if (newline == std::string_view::npos) return;
  CheckMatch(input.substr(0, newline), input.substr(newline + 1), check);
}

}  // namespace
}  // namespace quorvast::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
