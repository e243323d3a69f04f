#include "posix/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/search_path.h"

namespace quorvast::posix {
namespace {

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool IsSchemeCharacter(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Owns one posix_spawn object from its init to its destroy.
template <typename Object, int (*Init)(Object*), int (*Destroy)(Object*)>
class SpawnObject {
 public:
  SpawnObject() { Init(&object_); }
  SpawnObject(const SpawnObject&) = delete;
  SpawnObject& operator=(const SpawnObject&) = delete;
  ~SpawnObject() { Destroy(&object_); }
  Object* get() { return &object_; }

 private:
  Object object_{};
};

using SpawnActions =
    SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init, posix_spawn_file_actions_destroy>;
using SpawnAttributes = SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// In the child that is about to start the program: every descriptor of the box
// beyond the standard streams closes when the program starts.
void CloseBeyondStandardStreamsOnExec() {
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  const long open_max = sysconf(_SC_OPEN_MAX);
  const int limit = static_cast<int>(std::clamp(open_max, 1024L, 1L << 20));
  for (int fd = 3; fd < limit; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
}

constexpr char kScriptShell[] = "/bin/sh";

// True when the file's first line, as far as a shell looks (its first 256 bytes),
// holds a NUL byte: a binary file, which no shell runs as a script. Only calls that
// are safe between fork and exec.
bool LooksBinary(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[256];
  const ssize_t count = read(fd, head, sizeof head);
  close(fd);
  for (ssize_t i = 0; i < count; ++i) {
    if (head[i] == '\n') return false;
    if (head[i] == '\0') return true;
  }
  return false;
}

}  // namespace

bool HasAddressScheme(std::string_view file) {
  const auto colon = file.find(':');
  if (colon == std::string_view::npos || colon < 2 || !IsAsciiLetter(file.front())) return false;
  return std::all_of(file.begin() + 1, file.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeCharacter);
}

std::vector<std::string> SearchFolders(std::string_view search_path) {
  return SplitSearchPath(search_path, ':', SearchPathForm::Posix);
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsProgramName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

std::optional<std::string> FindOnPath(std::string_view name, std::string_view search_path) {
  if (!IsProgramName(name)) return std::nullopt;
  for (std::string& candidate : SearchFolders(search_path)) {
    candidate += '/';
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string ProgramSearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string path(confstr(_CS_PATH, nullptr, 0), '\0');
  if (path.empty()) return path;
  confstr(_CS_PATH, path.data(), path.size());
  path.pop_back();  // the NUL that confstr writes
  return path;
}

LaunchTarget FindLaunchTarget(const std::string& file, const ProgramFinder& find_program) {
  using Kind = LaunchTarget::Kind;
  if (file.empty() || file.find('\0') != std::string::npos) return {Kind::Missing, {}};
  struct stat info {};
  if (file.find('/') != std::string::npos) {
    if (stat(file.c_str(), &info) == 0) {
      return {S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0 ? Kind::Program : Kind::Document, file};
    }
    const int error = errno;
    if (HasAddressScheme(file)) return {Kind::Document, file};
    if (error == ENOENT || error == ENOTDIR) return {Kind::Missing, {}};
    return {Kind::Unreadable, {}, error};
  }
  if (auto program = find_program(file)) return {Kind::Program, std::move(*program)};
  if (stat(file.c_str(), &info) == 0 || HasAddressScheme(file)) return {Kind::Document, file};
  return {Kind::Missing, {}};
}

int StartDetached(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
  // Everything the go-between child needs is made before the fork.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A script without "#!" runs as `sh program arguments...`.
  std::vector<char*> script_argv{const_cast<char*>(kScriptShell), const_cast<char*>(program.c_str())};
  script_argv.insert(script_argv.end(), argv.begin() + (arguments.empty() ? 0 : 1), argv.end());
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
  SpawnAttributes attributes;
  sigset_t none;
  sigemptyset(&none);
  sigset_t every;
  sigfillset(&every);
  sigdelset(&every, SIGKILL);
  sigdelset(&every, SIGSTOP);
  posix_spawnattr_setsigmask(attributes.get(), &none);
  posix_spawnattr_setsigdefault(attributes.get(), &every);
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The go-between starts the program and ends at once: the program is then nobody's
  // child but init's, and the box has only the go-between to wait for.
  const pid_t go_between = fork();
  if (go_between < 0) return errno;
  if (go_between == 0) {
    CloseBeyondStandardStreamsOnExec();
    pid_t started = 0;
    int error = posix_spawn(&started, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
    if (error == ENOEXEC && !LooksBinary(program.c_str())) {
      error = posix_spawn(&started, kScriptShell, actions.get(), attributes.get(), script_argv.data(), environ);
    }
    _exit(std::min(error, 255));
  }
  int status = 0;
  while (waitpid(go_between, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
}

}  // namespace quorvast::posix
