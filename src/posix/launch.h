// Starting programs and documents for the box: what a typed file part names, and
// starting a program detached from the box.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvast::posix {

// True when `file` starts with an address scheme and its colon: a letter, then
// letters, digits, '+', '-' or '.', at least two characters in all ("https:",
// "mailto:"; a drive letter such as "C:" is none).
bool HasAddressScheme(std::string_view file);

// The folders of `search_path`, in its order (separated by ':'; an empty one is the
// current folder, "."). An empty path lists the current folder alone.
std::vector<std::string> SearchFolders(std::string_view search_path);

// True when `path` is a regular file that this process may execute.
bool IsExecutableFile(const std::string& path);

// Whether `name` can be looked up on a search path: not empty, and without a slash.
bool IsProgramName(std::string_view name);

// The first executable regular file called `name` in a folder of `search_path`
// (see SearchFolders). Nothing for a name that IsProgramName refuses, or one found
// nowhere.
std::optional<std::string> FindOnPath(std::string_view name, std::string_view search_path);

// How a name without a slash is looked up: the file to start, or nothing.
using ProgramFinder = std::function<std::optional<std::string>(std::string_view name)>;

// The folders that the PATH environment variable lists, or the system's default.
std::string ProgramSearchPath();

struct LaunchTarget {
  enum class Kind {
    Program,     // an executable file: started directly
    Document,    // an existing file or folder, or an address: handed to the opener
    Missing,     // nothing of that name, or a folder on its way that does not exist
    Unreadable,  // there may be something, but it cannot be looked at
  };
  Kind kind = Kind::Missing;
  std::string path;  // Program: the file to start; Document: the file part as typed
  int error = 0;     // Unreadable: the errno value of the look
};

// What a file part names. A name with a slash is a path: an executable regular file
// there is a program; anything else there a document. A name without one is a
// program when `find_program` finds it, else a document when it exists in the
// current folder. Either way, failing that, an address with a scheme is a document.
// Empty text and text holding a NUL character name nothing. A path that cannot be
// looked at for any reason but a missing file or folder is Unreadable.
LaunchTarget FindLaunchTarget(const std::string& file, const ProgramFinder& find_program);

// Starts `program` with `arguments` (the first is the name it sees itself called
// by) and the box's environment, in a session of its own, with standard input from
// /dev/null, every signal at its default and unblocked, and no file descriptor of
// the box beyond standard output and error. It never becomes the box's child, so it
// can never be left a zombie of it. A file that the system cannot execute but that
// holds text (a script without "#!") is run by /bin/sh, as a shell runs it; one that
// holds a NUL byte in its first line is binary, and fails. It runs in `folder` when
// one is given (one that cannot be entered is a failure), else in the box's. Returns
// 0 when it started, else the errno value of the failure.
int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder = {});

}  // namespace quorvast::posix
