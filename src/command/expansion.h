// The names in a typed line that the system's own run box replaces before it opens
// the line: environment variables, and on POSIX the home folder. Pure; the platform
// gives the environment (see platform/completion_sources.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/shell.h"

namespace quorvast {

class CompletionSources;

// Windows: each %NAME% whose variable is set is replaced by its value; one that is
// not set, and an empty %%, stay as typed, and its second % may open a name.
std::string ExpandPercentNames(std::string_view text, const CompletionSources& environment);

// How POSIX words are put back after their names are replaced.
enum class ShellWords {
  Raw,    // the text is used as it stands (a program's name)
  Split,  // the text is then split into arguments (command/argument_split.h): a
          // value's quotes and backslashes are escaped so that they stay themselves;
          // as a shell's, a variable's blanks outside double quotes part arguments,
          // the home folder's never do
};

// POSIX, as a shell replaces them and nothing else: a word (at the start, or after an
// unquoted blank) that is ~ or begins with ~/ gets the home folder in place of the ~,
// outside quotes (none when the home folder is unknown); $NAME (a letter or _, then
// letters, digits and _) and ${NAME} outside single quotes get the variable's value,
// empty when it is not set. A backslash outside single quotes keeps the next
// character from being read so; a $ before anything else, and a ${ left open, stay.
std::string ExpandShellWords(std::string_view text, const CompletionSources& environment, ShellWords words);

// A Shell that replaces the names in the file and the parameters, by the rules of
// `environment`, before `shell` opens them; a terminal gets the line as typed, for
// its own shell to read.
class ExpandingShell final : public Shell {
 public:
  ExpandingShell(Shell& shell, const CompletionSources& environment) : shell_(shell), environment_(environment) {}

  OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) override;
  OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) override;
  OpenOutcome OpenInTerminal(const std::string& line) override { return shell_.OpenInTerminal(line); }

 private:
  std::string File(const std::string& file) const;
  std::optional<std::string> Parameters(const std::optional<std::string>& parameters) const;

  Shell& shell_;
  const CompletionSources& environment_;
};

}  // namespace quorvast
