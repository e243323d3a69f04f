#include "command/listing_scheduler.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quorvast {
namespace {

// What `made`, listed for `flight`, holds for `wanted`; nothing when `wanted` needs
// a listing of its own.
std::optional<FolderListing> Answer(const ListingRequest& flight, const FolderListing& made,
                                    const ListingRequest& wanted, const CompletionRules& rules) {
  if (wanted.folder != flight.folder || !NameStartsWith(wanted.prefix, flight.prefix, rules)) return std::nullopt;
  if (wanted.programs && !flight.programs) return std::nullopt;
  if (made.unchanged) {  // says something only of the listing that it was asked against
    if (wanted != flight) return std::nullopt;
    return made;
  }
  if (!made.whole && (wanted.prefix != flight.prefix || wanted.bound > flight.bound)) return std::nullopt;
  FolderListing answer;
  answer.whole = made.whole;
  answer.changed_at = made.changed_at;
  for (const FolderEntry& entry : made.entries) {
    if (!NameStartsWith(entry.name, wanted.prefix, rules)) continue;
    if (answer.entries.size() == wanted.bound) {
      answer.whole = false;
      break;
    }
    answer.entries.push_back(entry);
  }
  return answer;
}

// Whether the listing made for `flight` will answer `wanted` with its entries as they
// come, in their order: the parts read so far are then `wanted`'s too.
bool TakesParts(const ListingRequest& flight, const ListingRequest& wanted) {
  return wanted.folder == flight.folder && wanted.prefix == flight.prefix && wanted.bound <= flight.bound &&
         (flight.programs || !wanted.programs);
}

}  // namespace

ListingScheduler::ListingScheduler(ListingThreads& threads, const CompletionRules& rules)
    : threads_(threads), rules_(rules) {}

void ListingScheduler::List(ListingRequest request, ListingReceiver& receiver) {
  std::erase_if(wanted_, [&](const Wanted& w) { return w.receiver == &receiver && w.request == request; });
  wanted_.push_back({std::move(request), &receiver, generation_, 0});
  if (wanted_.size() > kMostWanted) wanted_.erase(wanted_.begin());
  if (!handing_back_) StartWhatCan();
}

void ListingScheduler::Forget(const ListingReceiver& receiver) {
  std::erase_if(wanted_, [&](const Wanted& w) { return w.receiver == &receiver; });
}

void ListingScheduler::ListedPart(ListingId id, std::vector<FolderEntry> entries) {
  const auto flight = Find(id);
  if (flight == flights_.end()) return;
  for (FolderEntry& entry : entries) flight->read.entries.push_back(std::move(entry));
  const Flight& made = *flight;  // stays: nothing is started while receivers are handed theirs
  handing_back_ = true;
  // One receiver at a time, found anew each time, as in Listed. Each part it gets
  // holds twice the one before at least: a large folder's entries are copied to it a
  // few times, not once a step.
  const std::size_t read = made.read.entries.size();
  for (;;) {
    const auto served = std::find_if(wanted_.begin(), wanted_.end(), [&](const Wanted& w) {
      return read > w.parted && read >= 2 * w.parted && w.generation <= made.generation &&
             TakesParts(made.request, w.request);
    });
    if (served == wanted_.end()) break;
    served->parted = read;
    const ListingRequest request = served->request;
    FolderListing part = made.read;
    if (part.entries.size() > request.bound)
      part.entries.erase(part.entries.begin() + static_cast<std::ptrdiff_t>(request.bound), part.entries.end());
    served->receiver->OnListed(request, std::move(part));
  }
  handing_back_ = false;
  StartWhatCan();
}

void ListingScheduler::Listed(ListingId id, FolderListing listing) {
  const auto flight = Find(id);
  if (flight == flights_.end()) return;
  Flight made = std::move(*flight);
  flights_.erase(flight);
  if (!made.read.entries.empty()) {  // the parts first, in their order
    for (FolderEntry& entry : listing.entries) made.read.entries.push_back(std::move(entry));
    listing.entries = std::move(made.read.entries);
  }
  // One receiver at a time, found anew each time: one may ask again, or forget,
  // while it gets its own.
  handing_back_ = true;
  for (;;) {
    // The request it was made for is answered by the listing as it is; any other, by
    // what the listing holds for it.
    std::optional<FolderListing> answer;
    const auto served = std::find_if(wanted_.begin(), wanted_.end(), [&](const Wanted& w) {
      if (w.generation > made.generation) return false;
      if (w.request == made.request) return true;
      return (answer = Answer(made.request, listing, w.request, rules_)).has_value();
    });
    if (served == wanted_.end()) break;
    const Wanted wanted = std::move(*served);
    wanted_.erase(served);
    if (answer) {
      wanted.receiver->OnListed(wanted.request, std::move(*answer));
      continue;
    }
    // With no other request of its folder waiting, the listing itself is handed over
    // rather than copied (a folder of the search path may hold thousands of names);
    // it is then gone, and whoever asks again is listed anew.
    const bool last_of_folder = std::none_of(wanted_.begin(), wanted_.end(),
                                             [&](const Wanted& w) { return w.request.folder == made.request.folder; });
    if (last_of_folder) {
      wanted.receiver->OnListed(wanted.request, std::move(listing));
      break;
    }
    wanted.receiver->OnListed(wanted.request, listing);
  }
  handing_back_ = false;
  StartWhatCan();
}

void ListingScheduler::Tick() {
  for (Flight& flight : flights_) {
    if (!flight.slow()) ++flight.ticks;
  }
  StartWhatCan();  // in the places of those now slow
}

void ListingScheduler::StartWhatCan() {
  for (std::size_t i = wanted_.size(); i-- > 0;) {
    const auto listed = std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) { return !f.slow(); });
    if (static_cast<std::size_t>(listed) >= kMostListed) break;
    const ListingRequest& request = wanted_[i].request;
    if (FlightOf(request.folder) != nullptr) continue;  // waits for it
    const ListingId id = NextId();
    flights_.push_back({id, request, generation_, 0, {{}, false, 0, false, true}});
    if (threads_.ListOnThread(id, request)) continue;
    // No thread to be had: asked again when it is needed again.
    flights_.pop_back();
    const std::string folder = request.folder;
    std::erase_if(wanted_, [&](const Wanted& w) { return w.request.folder == folder; });
    i = wanted_.size();
  }
  UpdateTicking();
}

const ListingScheduler::Flight* ListingScheduler::FlightOf(const std::string& folder) const {
  const auto found =
      std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.request.folder == folder; });
  return found == flights_.end() ? nullptr : &*found;
}

std::vector<ListingScheduler::Flight>::iterator ListingScheduler::Find(ListingId id) {
  return std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.id == id; });
}

ListingId ListingScheduler::NextId() {
  // Past the last id it wraps round, and skips 0 and the ids still in flight.
  const auto in_flight = [&](ListingId id) {
    return std::any_of(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.id == id; });
  };
  do ++last_id_;
  while (last_id_ == 0 || in_flight(last_id_));
  return last_id_;
}

void ListingScheduler::UpdateTicking() {
  const bool on = std::any_of(flights_.begin(), flights_.end(), [](const Flight& f) { return !f.slow(); });
  if (on == ticking_) return;
  ticking_ = on;
  threads_.SetTicking(on);
}

}  // namespace quorvast
