// The one scheduler of folder listings, over the platform's threads
// (platform/completion_sources.h). A folder is listed once at a time, whatever the
// prefix: a request of a folder being listed waits for that listing, is answered by
// it when it can be, and is listed after it when not. While a folder is read, the
// entries read so far go to the requests the whole listing will answer as it is (same
// prefix), as parts that each hold the one before. A folder that does not answer
// within a few seconds is left to its thread and called slow; the others are listed
// without it, and the box never waits on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/completion_sources.h"
#include "values/completion_rules.h"

namespace quorvast {

class ListingScheduler {
 public:
  static constexpr std::size_t kMostListed = 4;   // folders listed at once, the slow ones aside
  static constexpr std::size_t kMostWanted = 64;  // requests kept; past it the oldest is dropped
  static constexpr unsigned kTickMilliseconds = 2000;
  static constexpr int kTicksToSlow = 2;  // in flight at two ticks: slow after 2 to 4 seconds

  // `threads` and `rules` outlive the scheduler.
  ListingScheduler(ListingThreads& threads, const CompletionRules& rules);
  ListingScheduler(const ListingScheduler&) = delete;
  ListingScheduler& operator=(const ListingScheduler&) = delete;

  // As CompletionSources::List. The newest request is started first. A request that
  // the same receiver made before is made newest, not kept twice. A request whose
  // folder can have no thread gets nothing, as do requests dropped past the bound.
  void List(ListingRequest request, ListingReceiver& receiver);
  // As CompletionSources::Forget: its requests are dropped; listings of theirs that
  // are in flight go on, and answer whoever asks for them next.
  void Forget(const ListingReceiver& receiver);
  // As CompletionSources::FoldersMayHaveChanged: a request made from now on waits
  // for the listing in flight of its folder to end, and is listed anew.
  void FoldersMayHaveChanged() { ++generation_; }

  // The platform, on the window's thread: listing `id` is made. An id that is not in
  // flight (not the scheduler's, or handed back already) is ignored.
  void Listed(ListingId id, FolderListing listing);
  // The platform, on the window's thread: `entries` of listing `id` were read, more are
  // to come (the end, given to `Listed`, holds only what follows them).
  void ListedPart(ListingId id, std::vector<FolderEntry> entries);
  // The platform's tick, while ticking is on; at any other time, harmless.
  void Tick();

 private:
  struct Wanted {
    ListingRequest request;
    ListingReceiver* receiver;
    std::uint64_t generation;  // when it was asked
    std::size_t parted;        // entries of the listing in flight handed to it in parts
  };
  struct Flight {
    ListingId id;
    ListingRequest request;
    std::uint64_t generation;  // when it began
    int ticks = 0;             // slow at kTicksToSlow
    FolderListing read;        // the parts handed so far, one listing of more to come
    bool slow() const { return ticks >= kTicksToSlow; }
  };

  // Starts the newest requests whose folders are not in flight, while fewer than the
  // most are listed.
  void StartWhatCan();
  // The listing of `folder` in flight, or null.
  const Flight* FlightOf(const std::string& folder) const;
  std::vector<Flight>::iterator Find(ListingId id);
  // The request at `wanted` dropped (searches that drop go from the last one down).
  void Drop(std::size_t wanted);
  ListingId NextId();
  void UpdateTicking();

  ListingThreads& threads_;
  const CompletionRules& rules_;
  std::vector<Wanted> wanted_;  // oldest first
  std::vector<Flight> flights_;
  ListingId last_id_ = 0;
  std::uint64_t generation_ = 0;
  bool ticking_ = false;
  bool handing_back_ = false;  // inside Listed, where receivers may ask again
};

}  // namespace quorvast
