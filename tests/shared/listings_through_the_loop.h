// What either edition's listing threads do with the window's loop: each folder's
// listing arrives through the loop, never inside the call that asks for it, with its
// own request, and a receiver that forgot gets nothing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/completion_sources.h"

namespace quorvast::testing_support {

// Notes what it gets.
struct Arrivals final : ListingReceiver {
  void OnListed(const ListingRequest& request, FolderListing listing) override {
    prefixes.push_back(request.prefix);
    listings.push_back(std::move(listing));
  }
  std::vector<std::string> prefixes;
  std::vector<FolderListing> listings;
};

// Lists `folders`, each holding the one file "one" (more folders than are listed at
// once, so that the rest wait their turn), every other one by the prefix "o";
// `meanwhile` runs before they are asked for, and `pump_until` runs the loop until
// its condition holds (true) or it gives up.
inline void ExpectListedThroughTheLoop(CompletionSources& sources, const std::vector<std::string>& folders,
                                       const std::function<bool(const std::function<bool()>&)>& pump_until,
                                       const std::function<void()>& meanwhile = {}) {
  Arrivals arrivals;
  Arrivals forgotten;
  sources.List({folders[0], "", 10}, forgotten);
  sources.Forget(forgotten);
  if (meanwhile) meanwhile();
  for (std::size_t i = 0; i < folders.size(); ++i) sources.List({folders[i], i % 2 == 0 ? "" : "o", 10}, arrivals);
  EXPECT_TRUE(arrivals.listings.empty());
  ASSERT_TRUE(pump_until([&] { return arrivals.listings.size() == folders.size(); }));
  for (const FolderListing& listing : arrivals.listings) {
    EXPECT_EQ(listing.entries, (std::vector<FolderEntry>{{"one", FolderEntry::Kind::File}}));
  }
  EXPECT_EQ(static_cast<std::size_t>(std::count(arrivals.prefixes.begin(), arrivals.prefixes.end(), "o")),
            folders.size() / 2)
      << "each with its own request";
  EXPECT_TRUE(forgotten.listings.empty()) << "forgotten";
}

}  // namespace quorvast::testing_support
