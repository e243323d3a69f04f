// The program's texts in the user's language. Every text is written in English in
// the code and marked with Translatable, which is where xgettext finds it for the
// translators' template (po/quorvast.pot); at run time it is looked up by that
// English text in the catalogue of the user's language, and shows in English when
// the catalogue has none for it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvast {

// Marks an English text as one to translate; gives it back as it stands.
constexpr std::string_view Translatable(std::string_view english) { return english; }

class Catalogue {
 public:
  virtual ~Catalogue() = default;
  // The translation of `english` (UTF-8, living as long as the catalogue), or nothing
  // when the catalogue has none (or an empty one) for it.
  virtual std::optional<std::string_view> Find(std::string_view english) const = 0;
};

// `english` in the language of `catalogue`: its translation when there is one whose
// placeholders are the same as the English text's (a translation that lost or added
// one would format junk), `english` else, and with no catalogue (null).
std::string_view Translated(const Catalogue* catalogue, std::string_view english);

// The placeholders of a text in their order ("%s", "%d", ...; "%%" is a percent
// sign, no placeholder). A lone '%' at the end counts as a placeholder of its own.
std::vector<std::string_view> Placeholders(std::string_view text);

// `pattern` with its first "%s" replaced by `value` and each "%%" by '%'; a pattern
// without "%s" comes back with only the "%%" replaced.
std::string FormatText(std::string_view pattern, std::string_view value);

// A menu item's access key: the character (UTF-8, ASCII letters in lower case) after
// a lone '&' of its caption; "&&" is an '&' as it stands. Nothing when the caption
// marks none, or when '&' is its last character.
std::optional<std::string> AccessKey(std::string_view caption);
// How many characters of `caption` a lone '&' marks (0, 1, or more: a fault).
int AccessKeyMarks(std::string_view caption);
// True when each caption marks at most one access key and no two mark the same one
// (captions that mark none are no clash).
bool AccessKeysUnique(std::span<const std::string_view> captions);

// Which of `available` (catalogue names as gettext has them: "de", "pt_BR") serves a
// user of `language` (ISO 639, "pt") in `country` (ISO 3166, "BR"): the one of both
// ("pt_BR"), else the language's own ("pt"), else none (English). Case matters not.
std::optional<std::size_t> BestLanguage(std::span<const std::string_view> available, std::string_view language,
                                        std::string_view country);

}  // namespace quorvast
