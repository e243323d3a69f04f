/*
 * Starts programs for the tests, follows them to their end and cleans up after them. The
 * constructor forks and learns through a pipe whether the program could be executed, so a bad
 * command fails the test at once. After that, pid_ and status_ hold the state: a pid_ of -1 means
 * there is no child, and a set status_ means the child has been reaped and its number may pass to
 * another process. HasEnded polls and fills in status_, WaitForExit repeats it up to a deadline,
 * and the destructor kills what has not been reaped.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace quorvast::testing_support {
namespace {

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    // Splits at the first equals sign, so "A=b=c" is the variable A with the value "b=c".
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value.empty()) {
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into `texts`, which must stay alive and unchanged while they are used. The
// null at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                           std::optional<int> hand_over) {
  // All of this is built before the fork: in the child, allocating could hang on a lock that
  // another thread held at that moment.
  std::vector<std::string> arguments = argv;
  std::vector<std::string> variables = EnvironmentWith(environment);
  const std::vector<char*> argument_pointers = Pointers(arguments);
  const std::vector<char*> variable_pointers = Pointers(variables);
  // The child tells of a failed start through this pipe; it closes when the start
  // succeeds.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe to start " << argv.front();
    return;
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Should the test die without its clean-up, its servers and programs die too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect sends no signal any more; the changed parent id
    // gives that away.
    if (getppid() != parent) _exit(127);
    if (hand_over && *hand_over != 3) dup2(*hand_over, 3);
    // dup2 leaves its copy open across exec, but a descriptor that is 3 already is not copied and
    // may still be marked to close.
    if (hand_over) fcntl(3, F_SETFD, 0);
    execvpe(argument_pointers.front(), argument_pointers.data(), variable_pointers.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof(error));
    // Leaves without the exit handlers and buffered output that the child has copied from the
    // test.
    _exit(127);
  }
  // Saved at once, as close may change errno.
  const int fork_error = errno;
  // With this end still open here, the read below would never see the end of the pipe after a
  // successful start.
  close(report[1]);
  int exec_error = 0;
  const ssize_t got = pid_ > 0 ? read(report[0], &exec_error, sizeof(exec_error)) : 0;
  close(report[0]);
  if (pid_ < 0) {
    ADD_FAILURE() << "cannot start " << argv.front() << ": " << std::strerror(fork_error);
  } else if (got > 0) {
    // Reaps the failed child; the -1 then tells the other methods that there is nothing to wait
    // for or signal.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    ADD_FAILURE() << "cannot start " << argv.front() << ": " << std::strerror(exec_error);
  }
}

// The source is left with -1, so its destructor does not kill the program that now belongs to this
// object.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), status_(other.status_) {}

ChildProcess::~ChildProcess() {
  if (pid_ < 0 || status_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // Looks before it checks the time, so even a patience of zero notices a program that has ended.
  // One that never started counts as ended but has no status, so the result is empty.
  while (!HasEnded()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(5ms);
  }
  return status_;
}

bool ChildProcess::HasEnded() {
  if (pid_ < 0) return true;
  if (status_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // An exit code of 3 is kept as 3; death by a signal becomes -1.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

void ChildProcess::Signal(int signal) const {
  if (pid_ >= 0 && !status_) kill(pid_, signal);
}

void ReportFailure(const std::string& message) { ADD_FAILURE() << message; }

int Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment) {
  ChildProcess process(argv, environment);
  const auto status = process.WaitForExit();
  EXPECT_TRUE(status.has_value()) << argv.front() << " did not end";
  return status.value_or(-1);
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end while the folder is being read; its file then yields no lines and it is
    // passed over.
    std::ifstream status(entry.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("PPid:", 0) == 0) {
        if (std::stoi(line.substr(5)) == parent) children.push_back(std::stoi(name));
        break;
      }
    }
  }
  return children;
}

}  // namespace quorvast::testing_support
