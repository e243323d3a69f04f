// What the recorder program wrote down about each start, and the folder of programs
// that the tests put on PATH.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvast::testing_support {

struct Record {
  std::vector<std::string> argv;
  std::set<int> fds;
  std::string stdin_target;
  std::string cwd;  // the folder it ran in
  pid_t pid = 0;
  pid_t ppid = 0;
  pid_t sid = 0;
  std::optional<std::string> startup_id;  // DESKTOP_STARTUP_ID, when it was set
};

// A temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The records of one test, in the folder that QUORVAST_RECORDS names for the
// recorders it starts.
class Records {
 public:
  const std::filesystem::path& folder() const { return folder_.path(); }
  // Every complete record so far, oldest first.
  std::vector<Record> Read() const;
  // Waits (without running any event loop) until `count` records are there.
  bool WaitForCount(std::size_t count) const;

 private:
  TempFolder folder_;
};

// A folder of programs: the recorder under the names a test asks for.
class ProgramFolder {
 public:
  // Puts the recorder into the folder as `name`.
  void AddRecorder(const std::string& name) const;
  // Puts an executable file with `content` into the folder as `name`.
  void AddFile(const std::string& name, const std::string& content, bool executable) const;
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

// The lines of a text file without their ends (LF or CR LF); none when it is missing.
std::vector<std::string> FileLines(const std::filesystem::path& path);

// The recorder program that the build made, and the box program.
std::filesystem::path RecorderProgram();
std::filesystem::path BoxProgram();
// The library that, preloaded, stalls every look under $QUORVAST_STALL_FOLDER.
std::filesystem::path StallFolderLibrary();

}  // namespace quorvast::testing_support
