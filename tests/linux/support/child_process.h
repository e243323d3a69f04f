// Programs that a test starts: X servers, the box, xdotool.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvast::testing_support {

using namespace std::chrono_literals;

// How long a test waits for something that should happen at once: long enough for a
// loaded machine, short enough to fail in reasonable time.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// A started program, killed and waited for with its owner if it still runs.
class ChildProcess {
 public:
  // Starts `argv` (argv[0] found on PATH) with the test's environment, changed by
  // `environment` (an empty value removes the variable), and with the descriptor
  // `hand_over` of the test as its descriptor 3 when given. Fails the test when it
  // cannot start.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& environment = {},
                        std::optional<int> hand_over = std::nullopt);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  // The exit status once the program has ended within `patience`; nothing while it runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds patience = kPatience);
  bool HasEnded();
  void Signal(int signal) const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs `argv` to its end (within kPatience) and returns its exit code, -1 when it
// did not end normally.
int Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {});

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent);

}  // namespace quorvast::testing_support
