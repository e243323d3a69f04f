// A program for the tests to start: it writes down how it was started, into a file
// of its own (named by its process id) in the folder that QUORVAST_RECORDS names.
// Lines: "arg <length>:<text>" for each argument from argv[0] on, "fd <number>" for
// each open descriptor, "stdin <target>", "cwd <folder>", "pid", "ppid" and "sid"
// with numbers, and "startup_id <text>" when DESKTOP_STARTUP_ID is set.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string LinkTarget(const std::string& path) {
  char target[4096];
  const ssize_t length = readlink(path.c_str(), target, sizeof(target));
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

std::string Describe(int argc, char** argv) {
  std::string record;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    record += "arg " + std::to_string(argument.size()) + ":" + argument + "\n";
  }
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] == '.') continue;
      const int fd = std::atoi(entry->d_name);
      if (fd != dirfd(folder)) record += "fd " + std::to_string(fd) + "\n";
    }
    closedir(folder);
  }
  record += "stdin " + LinkTarget("/proc/self/fd/0") + "\n";
  record += "cwd " + LinkTarget("/proc/self/cwd") + "\n";
  record += "pid " + std::to_string(getpid()) + "\n";
  record += "ppid " + std::to_string(getppid()) + "\n";
  record += "sid " + std::to_string(getsid(0)) + "\n";
  if (const char* startup_id = std::getenv("DESKTOP_STARTUP_ID"))
    record += "startup_id " + std::string(startup_id) + "\n";
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("QUORVAST_RECORDS");
  if (folder == nullptr) return 1;
  const std::string record = Describe(argc, argv);
  // Written aside and renamed, so that a record is there whole or not at all.
  const std::string name = std::string(folder) + "/" + std::to_string(getpid());
  const std::string partial = std::string(folder) + "/." + std::to_string(getpid());
  FILE* file = std::fopen(partial.c_str(), "w");
  if (file == nullptr) return 1;
  const bool written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
  if (std::fclose(file) != 0 || !written) return 1;
  return std::rename(partial.c_str(), name.c_str()) == 0 ? 0 : 1;
}
