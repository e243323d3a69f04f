// Threads for the listing scheduler that the test controls: a listing started is
// noted, and ends only when the test hands it back to the scheduler.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/completion_sources.h"

namespace quorvast {

class FakeThreads final : public ListingThreads {
 public:
  bool ListOnThread(ListingId id, const ListingRequest& request) override {
    if (refuse) return false;
    started.push_back({id, request});
    return true;
  }
  void SetTicking(bool on) override { ticking = on; }

  std::vector<std::string> StartedFolders() const {
    std::vector<std::string> folders;
    for (const auto& [id, request] : started) folders.push_back(request.folder);
    return folders;
  }

  std::vector<std::pair<ListingId, ListingRequest>> started;
  bool ticking = false;
  bool refuse = false;
};

}  // namespace quorvast
