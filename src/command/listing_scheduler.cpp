#include "command/listing_scheduler.h"

#include <string>

namespace quorvast {
namespace {

// Whether `made`, listed for `flight`, holds what `wanted` asks for: then put in
// `answer` (which comes empty, and is left so otherwise). False when `wanted` needs a
// listing of its own.
bool Answers(const ListingRequest& flight, const FolderListing& made, const ListingRequest& wanted,
             const CompletionRules& rules, FolderListing& answer) {
  if (wanted.folder != flight.folder || !NameStartsWith(wanted.prefix, flight.prefix, rules)) return false;
  if (wanted.programs && !flight.programs) return false;
  if (made.unchanged) {  // says something only of the listing that it was asked against
    if (wanted != flight) return false;
    answer = FolderListing(made);
    return true;
  }
  if (!made.whole && (wanted.prefix != flight.prefix || wanted.bound > flight.bound)) return false;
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
  return true;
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
  for (std::size_t i = wanted_.size(); i-- > 0;) {
    if (wanted_[i].receiver == &receiver && wanted_[i].request == request) Drop(i);
  }
  wanted_.push_back({std::move(request), &receiver, generation_, 0});
  if (wanted_.size() > kMostWanted) Drop(0);
  if (!handing_back_) StartWhatCan();
}

void ListingScheduler::Forget(const ListingReceiver& receiver) {
  for (std::size_t i = wanted_.size(); i-- > 0;) {
    if (wanted_[i].receiver == &receiver) Drop(i);
  }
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
    auto served = wanted_.begin();
    while (served != wanted_.end() &&
           !(read > served->parted && read >= 2 * served->parted && served->generation <= made.generation &&
             TakesParts(made.request, served->request))) {
      ++served;
    }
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
    FolderListing answer;
    bool answered = false;
    auto served = wanted_.begin();
    for (; served != wanted_.end(); ++served) {
      if (served->generation > made.generation) continue;
      if (served->request == made.request) break;
      answered = Answers(made.request, listing, served->request, rules_, answer);
      if (answered) break;
    }
    if (served == wanted_.end()) break;
    const Wanted wanted = std::move(*served);
    wanted_.erase(served);
    if (answered) {
      wanted.receiver->OnListed(wanted.request, std::move(answer));
      continue;
    }
    // With no other request of its folder waiting, the listing itself is handed over
    // rather than copied (a folder of the search path may hold thousands of names);
    // it is then gone, and whoever asks again is listed anew.
    bool last_of_folder = true;
    for (const Wanted& w : wanted_) last_of_folder = last_of_folder && w.request.folder != made.request.folder;
    if (last_of_folder) {
      wanted.receiver->OnListed(wanted.request, std::move(listing));
      break;
    }
    wanted.receiver->OnListed(wanted.request, listing);
  }
  handing_back_ = false;
  StartWhatCan();
}

void ListingScheduler::Drop(std::size_t wanted) {
  wanted_.erase(wanted_.begin() + static_cast<std::ptrdiff_t>(wanted));
}

void ListingScheduler::Tick() {
  for (Flight& flight : flights_) {
    if (!flight.slow()) ++flight.ticks;
  }
  StartWhatCan();  // in the places of those now slow
}

void ListingScheduler::StartWhatCan() {
  for (std::size_t i = wanted_.size(); i-- > 0;) {
    std::size_t listed = 0;
    for (const Flight& flight : flights_) listed += flight.slow() ? 0u : 1u;
    if (listed >= kMostListed) break;
    const ListingRequest& request = wanted_[i].request;
    if (FlightOf(request.folder) != nullptr) continue;  // waits for it
    const ListingId id = NextId();
    flights_.push_back({id, request, generation_, 0, {{}, false, 0, false, true}});
    if (threads_.ListOnThread(id, request)) continue;
    // No thread to be had: asked again when it is needed again.
    flights_.pop_back();
    const std::string folder = request.folder;
    for (std::size_t j = wanted_.size(); j-- > 0;) {
      if (wanted_[j].request.folder == folder) Drop(j);
    }
    i = wanted_.size();
  }
  UpdateTicking();
}

const ListingScheduler::Flight* ListingScheduler::FlightOf(const std::string& folder) const {
  for (const Flight& flight : flights_) {
    if (flight.request.folder == folder) return &flight;
  }
  return nullptr;
}

std::vector<ListingScheduler::Flight>::iterator ListingScheduler::Find(ListingId id) {
  auto flight = flights_.begin();
  while (flight != flights_.end() && flight->id != id) ++flight;
  return flight;
}

ListingId ListingScheduler::NextId() {
  // Past the last id it wraps round, and skips 0 and the ids still in flight.
  do ++last_id_;
  while (last_id_ == 0 || Find(last_id_) != flights_.end());
  return last_id_;
}

void ListingScheduler::UpdateTicking() {
  bool on = false;
  for (const Flight& flight : flights_) on = on || !flight.slow();
  if (on == ticking_) return;
  ticking_ = on;
  threads_.SetTicking(on);
}

}  // namespace quorvast
