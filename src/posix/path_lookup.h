// Looking a program's name up on the search path off the window's thread: a folder
// that does not answer (a dead network mount) holds the box up for a few seconds at
// most, and not again while it stays dead.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "posix/launch.h"

namespace quorvast::posix {

class PathLookup {
 public:
  // Returns once `done` gives true or `limit` has passed; what the caller does while
  // it waits (the window's events) is its own.
  using Wait = std::function<void(const std::function<bool()>& done, std::chrono::milliseconds limit)>;

  // `folder_limit` is how long one folder may take to answer before it is skipped.
  PathLookup(Wait wait, std::chrono::milliseconds folder_limit);

  // As FindOnPath, with the folders looked at on a thread of its own while `wait`
  // waits. A folder that does not answer within the limit is skipped, and so is it
  // at every later lookup until its look has come back. Without a thread to be had,
  // the lookup runs on the caller's thread.
  std::optional<std::string> Find(std::string_view name, std::string_view search_path);

  // What `file` names, as FindLaunchTarget tells with names without a slash looked up
  // on `search_path` by Find. A path with a slash is looked at on a thread of its own
  // while `wait` waits: one that has not answered within the folder limit (a dead
  // mount) is Unreadable, with ETIMEDOUT. Without a thread to be had, the look runs on
  // the caller's thread.
  LaunchTarget FindTarget(const std::string& file, std::string_view search_path);

 private:
  struct Walk;
  struct StuckFolders;

  Wait wait_;
  std::chrono::milliseconds folder_limit_;
  std::shared_ptr<StuckFolders> stuck_;  // shared with the threads still looking
};

}  // namespace quorvast::posix
