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
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens `file` with the system's default verb, handing it `parameters` (none when
  // absent), shown normally, on behalf of the box. Each platform turns its own
  // errors into the result in one place.
  virtual OpenResult Open(const std::string& file, const std::optional<std::string>& parameters) = 0;
};

}  // namespace quorvast
