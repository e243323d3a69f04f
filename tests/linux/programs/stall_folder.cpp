// Preloaded into the box by a test: every look at a path under the folder that
// QUORVAST_STALL_FOLDER names never comes back, as on a dead network mount.
// QUORVAST_STALL_CALLS, when set, names the calls that stall, among "stat", "lstat",
// "access" and "opendir" (separated by spaces); all four when it is not set. The first
// stat that stalls makes the file QUORVAST_STALL_MARK names, when it is set; each
// opendir that stalls first appends the folder's path and a newline to the file
// QUORVAST_STALL_LOG names, when it is set.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool StallsCall(std::string_view call) {
  const char* calls = std::getenv("QUORVAST_STALL_CALLS");
  if (calls == nullptr) return true;
  std::string_view rest = calls;
  while (!rest.empty()) {
    const auto space = rest.find(' ');
    if (rest.substr(0, space) == call) return true;
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  return false;
}

bool IsStalled(const char* call, const char* path) {
  const char* folder = std::getenv("QUORVAST_STALL_FOLDER");
  if (folder == nullptr || folder[0] == '\0' || path == nullptr || !StallsCall(call)) return false;
  const std::size_t length = std::strlen(folder);
  return std::strncmp(path, folder, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

void Note(const char* variable, const char* path) {
  const char* file = std::getenv(variable);
  if (file == nullptr) return;
  const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (path != nullptr) {
    const std::string line = std::string(path) + "\n";
    [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
  }
  close(fd);
}

[[noreturn]] void Stall() {
  for (;;) pause();
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int stat(const char* path, struct stat* info) {
  if (IsStalled("stat", path)) {
    Note("QUORVAST_STALL_MARK", nullptr);
    Stall();
  }
  return Next<int (*)(const char*, struct stat*)>("stat")(path, info);
}

int lstat(const char* path, struct stat* info) {
  if (IsStalled("lstat", path)) Stall();
  return Next<int (*)(const char*, struct stat*)>("lstat")(path, info);
}

int access(const char* path, int mode) {
  if (IsStalled("access", path)) Stall();
  return Next<int (*)(const char*, int)>("access")(path, mode);
}

DIR* opendir(const char* path) {
  if (IsStalled("opendir", path)) {
    Note("QUORVAST_STALL_LOG", path);
    Stall();
  }
  return Next<DIR* (*)(const char*)>("opendir")(path);
}

}  // extern "C"
