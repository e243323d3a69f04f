/*
 * Replaces environment variables and the home folder in a file name and its parameters, then hands
 * both to the wrapped shell. ExpandingShell asks the environment's rules on each call which form
 * applies: %NAME% through ExpandPercentNames, or POSIX words through WordExpander, which walks the
 * text once while tracking the open quote and the starts of words. Inserted values go straight to
 * the output and are not scanned again, so a name inside a value stays as it is.
 */
#include "command/expansion.h"

#include "platform/completion_sources.h"

namespace quorvast {
namespace {

constexpr bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool IsNameCharacter(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Puts back the words of a POSIX line with their names replaced.
class WordExpander {
 public:
  // The text and the environment are referred to, not copied, and must outlive the object. Run
  // serves once: it moves the result out and leaves at_ at the end.
  WordExpander(std::string_view text, const CompletionSources& environment, ShellWords words)
      : text_(text), environment_(environment), words_(words) {}

  std::string Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (quote_ == '\'') {
        Keep(c);
        if (c == '\'') quote_ = 0;
      } else if (c == '\\') {
        Keep(c);
        // Kept with its backslash, so that an escaped quote, $ or ~ is not acted on; the check
        // covers a backslash that ends the text.
        if (at_ < text_.size()) Keep(text_[at_]);
      } else if (c == '$') {
        Variable();
      } else if (c == '~' && quote_ == 0 && word_start_ && AtHomeWord()) {
        Insert(environment_.HomeFolder(), Value::Whole);
        ++at_;
      } else {
        // A quote closes its own kind, opens when none is open, and is plain text inside the other
        // kind.
        if (c == '"' || c == '\'') quote_ = quote_ == c ? 0 : (quote_ == 0 ? c : quote_);
        Keep(c);
        // Just this branch can set it again, and the `continue` passes the reset below. An escaped
        // or quoted blank therefore starts no word.
        word_start_ = quote_ == 0 && IsBlank(c);
        continue;
      }
      word_start_ = false;
    }
    return std::move(expanded_);
  }

 private:
  void Keep(char c) {
    expanded_ += c;
    ++at_;
  }

  bool AtHomeWord() const { return at_ + 1 == text_.size() || text_[at_ + 1] == '/' || IsBlank(text_[at_ + 1]); }

  void Variable() {
    const bool braced = at_ + 1 < text_.size() && text_[at_ + 1] == '{';
    const std::size_t name_start = at_ + (braced ? 2 : 1);
    std::size_t name_end = name_start;
    if (name_end < text_.size() && IsNameStart(text_[name_end])) {
      while (name_end < text_.size() && IsNameCharacter(text_[name_end])) ++name_end;
    }
    const bool closed = !braced || (name_end < text_.size() && text_[name_end] == '}');
    // Passes the $ alone, and Run reads on from the character after it: "$5" and "${A-b}" stay as
    // typed.
    if (name_end == name_start || !closed) return Keep('$');
    Insert(environment_.Variable(std::string(text_.substr(name_start, name_end - name_start))).value_or(""),
           Value::Split);
    // For "${HOME}/x" the name spans 2 to 6 and at_ becomes 7, past the brace.
    at_ = name_end + (braced ? 1 : 0);
  }

  // How a value's blanks outside quotes go to the split: as a shell's, the home folder
  // stays one word and a variable's value is split at its blanks.
  enum class Value { Whole, Split };

  void Insert(std::string_view value, Value blanks) {
    for (const char c : value) {
      if (words_ == ShellWords::Split && blanks == Value::Whole && c == '\n') {
        expanded_ += "'\n'";  // a backslash would join the lines
        continue;
      }
      if (words_ == ShellWords::Split) {
        const bool special = quote_ == '"'
                                 ? (c == '\\' || c == '"' || c == '$' || c == '`')
                                 : (c == '\\' || c == '"' || c == '\'' || (blanks == Value::Whole && IsBlank(c)));
        if (special) expanded_ += '\\';
      }
      expanded_ += c;
    }
  }

  std::string_view text_;
  const CompletionSources& environment_;
  ShellWords words_;
  std::size_t at_ = 0;
  char quote_ = 0;  // the quote open at at_, or 0
  bool word_start_ = true;
  std::string expanded_;
};

}  // namespace

std::string ExpandPercentNames(std::string_view text, const CompletionSources& environment) {
  std::string expanded;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto open = text.find('%', at);
    const auto close = open == std::string_view::npos ? open : text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    const auto value =
        close > open + 1 ? environment.Variable(std::string(text.substr(open + 1, close - open - 1))) : std::nullopt;
    expanded += text.substr(at, open - at);
    if (value) {
      expanded += *value;
      at = close + 1;
    } else {
      // In "50% of %HOME%" the first pair encloses " of "; when that is not set, the search goes
      // on after the first %, and HOME is still found.
      expanded += '%';  // not a variable: the second % may open one
      at = open + 1;
    }
  }
  expanded += text.substr(at);
  return expanded;
}

std::string ExpandShellWords(std::string_view text, const CompletionSources& environment, ShellWords words) {
  return WordExpander(text, environment, words).Run();
}

// Raw because escapes added for a split would become part of the file's name. With neither rule
// the name passes unchanged.
std::string ExpandingShell::File(const std::string& file) const {
  const CompletionRules& rules = environment_.rules();
  if (rules.expands_variables) return ExpandPercentNames(file, environment_);
  if (rules.expands_home) return ExpandShellWords(file, environment_, ShellWords::Raw);
  return file;
}

std::optional<std::string> ExpandingShell::Parameters(const std::optional<std::string>& parameters) const {
  // No parameters stay none, rather than becoming an empty text.
  if (!parameters) return parameters;
  const CompletionRules& rules = environment_.rules();
  if (rules.expands_variables) return ExpandPercentNames(*parameters, environment_);
  if (rules.expands_home) return ExpandShellWords(*parameters, environment_, ShellWords::Split);
  return parameters;
}

OpenOutcome ExpandingShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  return shell_.Open(File(file), Parameters(parameters));
}

OpenOutcome ExpandingShell::OpenElevated(const std::string& file, const std::optional<std::string>& parameters) {
  return shell_.OpenElevated(File(file), Parameters(parameters));
}

}  // namespace quorvast
