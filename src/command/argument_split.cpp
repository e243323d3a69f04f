/*
 * Turns one parameter text into a list of arguments in a single left-to-right pass. SplitArguments
 * makes a Splitter for one use; Run takes a character and hands a quote or backslash to a helper,
 * which consumes what belongs to it and leaves pos_ just past that. Pieces gather in current_
 * until a separator or the end of the text closes the argument.
 */
#include "command/argument_split.h"

#include <utility>

namespace quorvast {
namespace {

constexpr bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// What a backslash escapes inside double quotes.
constexpr bool IsEscapableInDoubleQuotes(char c) { return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n'; }

class Splitter {
 public:
  explicit Splitter(std::string_view text) : text_(text) {}

  std::vector<std::string> Run() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (IsSeparator(c)) {
        EndArgument();
      } else if (c == '\\') {
        UnquotedBackslash();
      } else if (c == '\'') {
        SingleQuoted();
      } else if (c == '"') {
        DoubleQuoted();
      } else {
        Append(c);
      }
    }
    EndArgument();
    return std::move(arguments_);
  }

 private:
  void Append(char c) {
    current_ += c;
    in_argument_ = true;
  }

  void EndArgument() {
    // The flag decides, not the length of current_: '' gives an empty argument, while a run of
    // spaces gives none.
    if (in_argument_) arguments_.push_back(std::move(current_));
    current_.clear();
    in_argument_ = false;
  }

  void UnquotedBackslash() {
    if (pos_ == text_.size()) return Append('\\');
    const char next = text_[pos_++];
    // A backslash-newline pair leaves in_argument_ as it was, so on its own it gives no argument.
    if (next != '\n') Append(next);
  }

  void SingleQuoted() {
    in_argument_ = true;
    const auto end = text_.find('\'', pos_);
    const auto stop = end == std::string_view::npos ? text_.size() : end;
    current_.append(text_.substr(pos_, stop - pos_));
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
  }

  void DoubleQuoted() {
    in_argument_ = true;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return;
      // A backslash at the very end fails the size test and is kept as itself.
      if (c == '\\' && pos_ < text_.size() && IsEscapableInDoubleQuotes(text_[pos_])) {
        const char escaped = text_[pos_++];
        if (escaped != '\n') current_ += escaped;
      } else {
        current_ += c;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string current_;
  bool in_argument_ = false;
  std::vector<std::string> arguments_;
};

}  // namespace

std::vector<std::string> SplitArguments(std::string_view parameters) { return Splitter(parameters).Run(); }

}  // namespace quorvast
