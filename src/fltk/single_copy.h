// One running copy per user and X display: a lock file, and beside it a socket on
// which the copy that holds the lock answers later copies. Both lie in
// $XDG_RUNTIME_DIR, or in /tmp/quorvast-<uid> (made private to the user) when that is
// not set, and carry the display in their names.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "posix/unique_fd.h"

namespace quorvast::fltk {

// What tells one X display from another in a display name: the host (none for this
// machine's own sockets) and the display number, without the screen. ":0.1" and
// "unix:0" give ":0"; "example.com:10.0" gives "example.com:10". Other names stand as
// they are.
std::string DisplayIdentity(std::string_view display_name);

// What a later copy tells the running one of how it was started, so that a window
// manager which guards the focus lets the box come forward.
struct ActivationRequest {
  unsigned long user_time = 0;  // X server time of the user's action that started it; 0: unknown
  std::string startup_id;       // its DESKTOP_STARTUP_ID; empty when it had none
  bool operator==(const ActivationRequest&) const = default;
};

// The line a later copy sends, and what the running copy reads from it. A line
// that is not such a request reads as a request with nothing known; a startup id
// with a space or a control character, or one longer than 200 bytes, as no id.
std::string RequestLine(const ActivationRequest& request);
ActivationRequest ParseRequestLine(std::string_view line);

// The time of the user's action that a startup id carries ("..._TIME<digits>"); 0
// when it carries none.
unsigned long TimeOfStartupId(std::string_view startup_id);

class SingleCopy {
 public:
  // For the display called `display_name`.
  explicit SingleCopy(std::string_view display_name);
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;
  ~SingleCopy();

  // Takes the lock, atomically: false when another copy holds it. True as well when
  // no lock can be made at all (no usable folder): the program then runs unguarded
  // rather than not at all. Once taken, later copies' requests are answered from
  // FLTK's event loop by calling `activate` with what they told.
  bool Claim(std::function<void(const ActivationRequest&)> activate);

  // Asks the copy that holds the lock to bring its box forward, waiting a few
  // seconds for it to start answering; false when none answered.
  bool ActivateRunningCopy(const ActivationRequest& request) const;

 private:
  static void OnRequest(int listener, void* data);

  std::string name_;  // of the lock and the socket, without their endings

  posix::UniqueFd lock_;
  posix::UniqueFd listener_;
  std::function<void(const ActivationRequest&)> activate_;
};

}  // namespace quorvast::fltk
