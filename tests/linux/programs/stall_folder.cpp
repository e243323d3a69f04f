// Preloaded into the box by a test: every look at a path under the folder that
// QUORVAST_STALL_FOLDER names never comes back, as on a dead network mount. The first
// stat that stalls there makes the file QUORVAST_STALL_MARK names, when it is set.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool IsStalled(const char* path) {
  const char* folder = std::getenv("QUORVAST_STALL_FOLDER");
  if (folder == nullptr || folder[0] == '\0' || path == nullptr) return false;
  const std::size_t length = std::strlen(folder);
  return std::strncmp(path, folder, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

[[noreturn]] void Stall() {
  for (;;) sleep(1000);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int stat(const char* path, struct stat* info) {
  if (IsStalled(path)) {
    if (const char* mark = std::getenv("QUORVAST_STALL_MARK")) close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    Stall();
  }
  return Next<int (*)(const char*, struct stat*)>("stat")(path, info);
}

int lstat(const char* path, struct stat* info) {
  if (IsStalled(path)) Stall();
  return Next<int (*)(const char*, struct stat*)>("lstat")(path, info);
}

int access(const char* path, int mode) {
  if (IsStalled(path)) Stall();
  return Next<int (*)(const char*, int)>("access")(path, mode);
}

DIR* opendir(const char* path) {
  if (IsStalled(path)) Stall();
  return Next<DIR* (*)(const char*)>("opendir")(path);
}

}  // extern "C"
