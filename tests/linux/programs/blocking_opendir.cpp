// Preloaded into the box program by a test: opendir of a folder under
// QUORVAST_DEAD_FOLDERS never returns, as on a hard network mount that is gone. Each
// such call first appends the folder's path and a newline to QUORVAST_DEAD_LOG.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool UnderDeadFolders(const char* path) {
  const char* dead = std::getenv("QUORVAST_DEAD_FOLDERS");
  return dead != nullptr && dead[0] != '\0' && std::strncmp(path, dead, std::strlen(dead)) == 0;
}

void Note(const char* path) {
  const char* log = std::getenv("QUORVAST_DEAD_LOG");
  if (log == nullptr) return;
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string line = std::string(path) + "\n";
  [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
  close(fd);
}

}  // namespace

extern "C" DIR* opendir(const char* path) {
  if (UnderDeadFolders(path)) {
    Note(path);
    for (;;) pause();
  }
  using OpenDir = DIR* (*)(const char*);
  static const auto next = reinterpret_cast<OpenDir>(dlsym(RTLD_NEXT, "opendir"));
  return next(path);
}
