// Starting programs and documents for the box: what a typed file part names, and
// starting a program detached from the box.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvast::fltk {

// True when `file` starts with an address scheme and its colon: a letter, then
// letters, digits, '+', '-' or '.', at least two characters in all ("https:",
// "mailto:"; a drive letter such as "C:" is none).
bool HasAddressScheme(std::string_view file);

// The first executable regular file called `name` in a folder of `search_path`
// (folders separated by ':'; an empty one is the current folder). Nothing for a name
// with a slash, an empty name, or one found nowhere.
std::optional<std::string> FindOnPath(std::string_view name, std::string_view search_path);

// The folders that the PATH environment variable lists, or the system's default.
std::string ProgramSearchPath();

struct LaunchTarget {
  enum class Kind {
    Program,   // an executable file: started directly
    Document,  // an existing file or folder, or an address: handed to the opener
    Missing,   // nothing of that name
    NoAccess,  // there may be something, but it cannot be looked at
  };
  Kind kind = Kind::Missing;
  std::string path;  // Program: the file to start; Document: the file part as typed
};

// What a file part names. A name with a slash is a path: an executable regular file
// there is a program; anything else there a document. A name without one is a
// program when it is found on the search path, else a document when it exists in
// the current folder. Either way, failing that, an address with a scheme is a
// document. Empty text and text holding a NUL character name nothing.
LaunchTarget FindLaunchTarget(const std::string& file);

// Starts `program` with `arguments` (the first is the name it sees itself called
// by) and the box's environment, in a session of its own, with standard input from
// /dev/null, every signal at its default and unblocked, and no file descriptor of
// the box beyond standard output and error. It never becomes the box's child, so it
// can never be left a zombie of it. Returns 0 when it started, else the errno value
// of the failure.
int StartDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace quorvast::fltk
