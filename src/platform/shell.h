// Opening what a typed line names, through the system's shell.
#pragma once

#include <optional>
#include <string>

namespace quorvast {

// What the shell made of a request to open something.
enum class OpenResult {
  Started,   // the program, document, folder or address was opened
  NotFound,  // nothing of that name exists
  Failed,    // anything else: no access, nothing to open it with, a start that failed
  Declined,  // the user said no when the system asked to let it run as administrator
};

// The shell's answer, with the system's own words for a failure.
struct OpenOutcome {
  OpenResult result = OpenResult::Started;
  // For Failed: why, as the system says it (its message text, in UTF-8), never empty;
  // empty for every other result.
  std::string reason;

  bool operator==(const OpenOutcome&) const = default;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens `file` with the system's default verb, handing it `parameters` (none when
  // absent), shown normally, on behalf of the box. Each platform turns its own
  // errors into the outcome in one place. A missing folder on the way to `file` is
  // NotFound, as a missing file is.
  virtual OpenOutcome Open(const std::string& file, const std::optional<std::string>& parameters) = 0;
  // As Open, but asks the system to run `file` with an administrator's rights, which
  // it may first ask the user to allow. Where the system has no such request, as Open.
  virtual OpenOutcome OpenElevated(const std::string& file, const std::optional<std::string>& parameters) = 0;
  // Runs `line` (a whole line, as typed but for the blanks around it) in a new
  // terminal window that stays open after it ends, so that its output can be read.
  // Failed, with a reason that names what was looked for, when no terminal can be
  // started.
  virtual OpenOutcome OpenInTerminal(const std::string& line) = 0;
};

}  // namespace quorvast
