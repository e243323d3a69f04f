/*
 * Turns the text of a desktop entry into a DesktopEntry, decides whether it shows on the given
 * desktops, and splits its Exec value into arguments. LocaleKeys gives the user's languages, best
 * first, and ReadDesktopEntry takes a language's index in that list as its rank, so the smaller
 * index wins. Reading goes line by line over views into the text, and escapes are undone only when
 * a value is stored in the entry. Exec is thus decoded in two steps: string escapes while reading,
 * then quotes and field codes in ExecArguments.
 */
#include "command/desktop_entry.h"

#include <algorithm>

#include "text/trim.h"
#include "text/utf8.h"

namespace quorvast {
namespace {

// A string value with its escapes (\s \n \t \r \\) undone; with `list`, parted at
// each ';' that is not escaped as "\;" (a last empty part dropped).
std::vector<std::string> Unescaped(std::string_view value, bool list) {
  // One empty part to begin with, so that back() here and front() in UnescapedString have
  // something to refer to; the pop at the end is for lists alone.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == ';' && list) {
      parts.emplace_back();
      continue;
    }
    // A backslash that ends the value has nothing to escape and stays.
    if (c != '\\' || i + 1 == value.size()) {
      parts.back() += c;
      continue;
    }
    const char next = value[++i];
    switch (next) {
      case 's': parts.back() += ' '; break;
      case 'n': parts.back() += '\n'; break;
      case 't': parts.back() += '\t'; break;
      case 'r': parts.back() += '\r'; break;
      case '\\': parts.back() += '\\'; break;
      // Outside a list "\;" is no escape, so both characters stay, just as the default below keeps
      // an unknown escape whole.
      case ';': parts.back() += list ? ";" : "\\;"; break;
      default: parts.back() += '\\'; parts.back() += next;
    }
  }
  // Just one empty part goes: "a;b;" gives a and b, "a;;" gives a and an empty part, and an empty
  // value gives an empty list.
  if (list && parts.back().empty()) parts.pop_back();
  return parts;
}

std::string UnescapedString(std::string_view value) { return Unescaped(value, false).front(); }

// A value of the user's language: the best language's so far, and the default.
struct Localised {
  // Views into the entry's text, still escaped, so they hold only as long as that text.
  std::optional<std::string_view> best;
  std::size_t best_rank = 0;  // its language's place in the languages, best first
  std::optional<std::string_view> fallback;

  // `rank` is empty for a key without a language. The strict comparison lets the first of two
  // values of equal rank hold, while a better language wins wherever it stands: of ranks 1, 0, 1
  // in that order, the 0 is chosen.
  void Take(std::optional<std::size_t> rank, std::string_view value) {
    if (!rank) {
      if (!fallback) fallback = value;
    } else if (!best || *rank < best_rank) {
      best = value;
      best_rank = *rank;
    }
  }
  // An empty value of the language leaves the default's place to it.
  std::string_view Chosen() const {
    if (best && !best->empty()) return *best;
    return fallback.value_or("");
  }
};

}  // namespace

std::vector<std::string> LocaleKeys(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string_view modifier;
  // The modifier comes off first because it stands last: cutting at the '.' before that would lose
  // it with the encoding. It keeps its '@', and the country its '_', so that the keys are made by
  // joining: "sr_RS.UTF-8@latin" gives sr_RS@latin, sr_RS, sr@latin and sr.
  if (const auto at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at);
    locale = locale.substr(0, at);
  }
  if (const auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
  std::string_view country;
  if (const auto underscore = locale.find('_'); underscore != std::string_view::npos) {
    country = locale.substr(underscore);
    locale = locale.substr(0, underscore);
  }
  if (locale.empty()) return {};
  const std::string lang(locale);
  std::vector<std::string> keys;
  if (!country.empty() && !modifier.empty()) keys.push_back(lang + std::string(country) + std::string(modifier));
  if (!country.empty()) keys.push_back(lang + std::string(country));
  if (!modifier.empty()) keys.push_back(lang + std::string(modifier));
  keys.push_back(lang);
  return keys;
}

std::optional<DesktopEntry> ReadDesktopEntry(std::string_view text, const std::vector<std::string>& languages) {
  if (text.size() > kMostEntryBytes || text.find('\0') != std::string_view::npos || !IsWellFormedUtf8(text)) {
    return std::nullopt;
  }
  DesktopEntry entry;
  Localised name;
  Localised generic_name;
  Localised keywords;
  std::vector<std::string_view> seen;
  bool in_group = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Moved on before the checks, so that each `continue` below goes to the next line. After a
    // last line without a line feed it is size + 1, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Measured before the trim, so spaces around the line count too.
    if (line.size() > kMostEntryLineBytes) continue;
    line = TrimSpaces(line);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      if (in_group) break;  // only the first group is the entry's
      if (line != "[Desktop Entry]") return std::nullopt;
      in_group = true;
      continue;
    }
    if (!in_group) return std::nullopt;
    // Split at the first '=', so that a value may hold more of them.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = TrimSpaces(line.substr(0, equals));
    const std::string_view value = TrimSpaces(line.substr(equals + 1));
    std::optional<std::size_t> rank;
    if (const auto open = key.find('['); open != std::string_view::npos) {
      if (key.back() != ']') continue;
      // Takes what lies between the brackets: in "Name[de]" `open` is 4 and the size 8, so 2
      // characters from 5 on.
      const std::string_view language = key.substr(open + 1, key.size() - open - 2);
      const auto found = std::find(languages.begin(), languages.end(), language);
      if (found == languages.end()) continue;  // a language not the user's
      rank = static_cast<std::size_t>(found - languages.begin());
      key = key.substr(0, open);
    }
    // These three come before the check for repeats, since Localised settles repeats itself and
    // needs the values with a language as well.
    if (key == "Name") {
      name.Take(rank, value);
    } else if (key == "GenericName") {
      generic_name.Take(rank, value);
    } else if (key == "Keywords") {
      keywords.Take(rank, value);
    }
    // The fields below take no language: Icon[de] is dropped here and, as it is not added to
    // `seen`, a plain Icon after it still counts.
    if (rank || std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    if (key == "Type") entry.type = UnescapedString(value);
    if (key == "Exec") entry.exec = UnescapedString(value);
    if (key == "TryExec") entry.try_exec = UnescapedString(value);
    if (key == "Path") entry.path = UnescapedString(value);
    if (key == "Icon") entry.icon = UnescapedString(value);
    // Exactly "true" sets a flag; "True" or "1" leaves it false.
    if (key == "Terminal") entry.terminal = value == "true";
    if (key == "NoDisplay") entry.no_display = value == "true";
    if (key == "Hidden") entry.hidden = value == "true";
    if (key == "OnlyShowIn") entry.only_show_in = Unescaped(value, true);
    if (key == "NotShowIn") entry.not_show_in = Unescaped(value, true);
  }
  if (!in_group) return std::nullopt;
  entry.name = UnescapedString(name.Chosen());
  // An entry that names itself only with languages still gets a default name, the chosen one.
  entry.default_name = UnescapedString(name.fallback.value_or(name.Chosen()));
  entry.generic_name = UnescapedString(generic_name.Chosen());
  entry.default_generic_name = UnescapedString(generic_name.fallback.value_or(generic_name.Chosen()));
  entry.keywords = Unescaped(keywords.Chosen(), true);
  if (keywords.best && keywords.fallback) {
    for (std::string& keyword : Unescaped(*keywords.fallback, true)) entry.keywords.push_back(std::move(keyword));
  }
  return entry;
}

bool ShowsOnDesktop(const DesktopEntry& entry, std::string_view current_desktops) {
  const auto Lists = [](const std::vector<std::string>& names, std::string_view desktop) {
    return std::find(names.begin(), names.end(), desktop) != names.end();
  };
  bool in_only = false;
  for (std::size_t start = 0; start <= current_desktops.size();) {
    std::size_t end = current_desktops.find(':', start);
    if (end == std::string_view::npos) end = current_desktops.size();
    const std::string_view desktop = current_desktops.substr(start, end - start);
    start = end + 1;
    if (desktop.empty()) continue;
    if (Lists(entry.not_show_in, desktop)) return false;
    // Remembered rather than returned at once, as a later desktop may be in NotShowIn, which wins:
    // for "A:B" with A in OnlyShowIn and B in NotShowIn the entry does not show.
    in_only = in_only || Lists(entry.only_show_in, desktop);
  }
  return entry.only_show_in.empty() || in_only;
}

// One pass builds each argument in `argument`, and End closes it at a space outside quotes and
// after the last character. Filled-in values are appended without being read again, so a name with
// spaces or quotes stays within one argument.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec, const ExecValues& values) {
  std::vector<std::string> arguments;
  std::string argument;
  bool started = false;  // something was given for the argument, if only quotes
  bool quoted = false;
  bool code_alone = false;  // the argument is one code that stands for arguments of its own
  char code = '\0';
  // Spaces in a row add nothing, as `started` is still false, while "" sets it and gives an empty
  // argument. A lone %i gives two arguments, a lone %f none.
  const auto End = [&] {
    if (code_alone) {
      if (code == 'i' && !values.icon.empty()) {
        arguments.push_back("--icon");
        arguments.push_back(values.icon);
      }
    } else if (started) {
      arguments.push_back(argument);
    }
    argument.clear();
    started = false;
    code_alone = false;
  };
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == '"') {
      quoted = !quoted;
      started = true;
      code_alone = false;
      continue;
    }
    // Inside quotes a backslash gives the next character, whatever it is; outside them it is an
    // ordinary character.
    if (quoted && c == '\\' && i + 1 < exec.size()) {
      argument += exec[++i];
      continue;
    }
    if (!quoted && c == ' ') {
      End();
      continue;
    }
    if (c != '%') {
      argument += c;
      started = true;
      code_alone = false;
      continue;
    }
    if (i + 1 == exec.size()) return std::nullopt;
    code = exec[++i];
    // Whether the code is the whole argument: "edit %f" loses that argument, but "edit --file=%f"
    // keeps "--file=".
    const bool alone = !started && !quoted && (i + 1 == exec.size() || exec[i + 1] == ' ');
    switch (code) {
      case '%': argument += '%'; break;
      case 'f':
      case 'F':
      case 'u':
      case 'U':
      case 'd':
      case 'D':
      case 'n':
      case 'N':
      case 'v':
      case 'm': break;
      case 'i': break;
      case 'c': argument += values.name; break;
      case 'k': argument += values.location; break;
      default: return std::nullopt;
    }
    if (alone && code != '%' && code != 'c' && code != 'k') {
      code_alone = true;
    } else {
      started = true;
    }
  }
  if (quoted) return std::nullopt;
  End();
  // A line such as "%U" leaves no program to run, and neither does an empty first argument.
  if (arguments.empty() || arguments.front().empty()) return std::nullopt;
  return arguments;
}

}  // namespace quorvast
