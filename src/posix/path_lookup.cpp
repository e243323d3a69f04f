#include "posix/path_lookup.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "posix/detached_thread.h"

namespace quorvast::posix {

// The folders that did not answer, while their look has not come back.
struct PathLookup::StuckFolders {
  bool Contains(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(mutex);
    return folders.count(folder) != 0;
  }

  std::mutex mutex;
  std::set<std::string> folders;
};

// One walk along the folders, shared by the thread that walks and the caller that
// waits for it; the caller gives it up when a folder does not answer.
struct PathLookup::Walk {
  Walk(std::vector<std::string> folders_to_look_at, std::string program_name, std::size_t first)
      : folders(std::move(folders_to_look_at)), name(std::move(program_name)), folder(first) {}

  // Looks at the folders from `folder` on, the stuck ones skipped.
  void Run(StuckFolders& stuck) {
    for (std::size_t at = folder; at < folders.size(); ++at) {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (abandoned) return;
        folder = at;
      }
      if (stuck.Contains(folders[at])) continue;
      std::string candidate = folders[at] + "/" + name;
      const bool found_here = IsExecutableFile(candidate);
      const std::lock_guard<std::mutex> lock(mutex);
      if (abandoned) {
        // The folder that held the walk up has answered at last.
        const std::lock_guard<std::mutex> stuck_lock(stuck.mutex);
        stuck.folders.erase(folders[at]);
        return;
      }
      if (found_here) {
        found = std::move(candidate);
        finished = true;
        return;
      }
    }
    const std::lock_guard<std::mutex> lock(mutex);
    finished = true;
  }

  const std::vector<std::string> folders;
  const std::string name;
  std::mutex mutex;
  std::size_t folder;  // the one being looked at
  bool finished = false;
  bool abandoned = false;
  std::optional<std::string> found;
};

PathLookup::PathLookup(Wait wait, std::chrono::milliseconds folder_limit)
    : wait_(std::move(wait)), folder_limit_(folder_limit), stuck_(std::make_shared<StuckFolders>()) {}

std::optional<std::string> PathLookup::Find(std::string_view name, std::string_view search_path) {
  if (!IsProgramName(name)) return std::nullopt;
  const std::vector<std::string> folders = SearchFolders(search_path);
  std::size_t first = 0;
  while (first < folders.size()) {
    auto walk = std::make_shared<Walk>(folders, std::string(name), first);
    if (!StartDetachedThread([walk, stuck = stuck_] { walk->Run(*stuck); })) {
      walk->Run(*stuck_);
      return walk->found;
    }
    std::size_t watched = first;
    for (;;) {
      wait_(
          [&] {
            const std::lock_guard<std::mutex> lock(walk->mutex);
            return walk->finished || walk->folder != watched;
          },
          folder_limit_);
      const std::lock_guard<std::mutex> lock(walk->mutex);
      if (walk->finished) return walk->found;
      if (walk->folder != watched) {
        watched = walk->folder;
        continue;
      }
      walk->abandoned = true;
      const std::lock_guard<std::mutex> stuck_lock(stuck_->mutex);
      stuck_->folders.insert(folders[watched]);
      break;
    }
    first = watched + 1;
  }
  return std::nullopt;
}

LaunchTarget PathLookup::FindTarget(const std::string& file, std::string_view search_path) {
  const auto find_program = [&](std::string_view name) { return Find(name, search_path); };
  if (IsProgramName(file)) return FindLaunchTarget(file, find_program);
  // The look at a path, shared by the thread that looks and the caller that waits.
  struct PathLook {
    std::mutex mutex;
    std::optional<LaunchTarget> target;
  };
  auto look = std::make_shared<PathLook>();
  const auto run = [look, file] {
    LaunchTarget target = FindLaunchTarget(file, [](std::string_view) { return std::nullopt; });
    const std::lock_guard<std::mutex> lock(look->mutex);
    look->target = std::move(target);
  };
  if (!StartDetachedThread(run)) run();
  const auto answered = [&] {
    const std::lock_guard<std::mutex> lock(look->mutex);
    return look->target.has_value();
  };
  if (!answered()) wait_(answered, folder_limit_);
  const std::lock_guard<std::mutex> lock(look->mutex);
  if (!look->target) return {LaunchTarget::Kind::Unreadable, {}, ETIMEDOUT};
  return *look->target;
}

}  // namespace quorvast::posix
