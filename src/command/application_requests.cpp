/*
 * Tracks which receivers want the applications and which have what was handed over last, so that a
 * read can stop early when nobody needs its result. Ask queues a receiver, UnlessStamp gives the
 * stamp for the next read, and Ended hands out the result and says whether to read again.
 * Receivers are held as plain pointers, so one must be passed to Forget before it is destroyed.
 */
#include "command/application_requests.h"

#include <algorithm>

namespace quorvast {

namespace {

void AddOnce(std::vector<ApplicationsReceiver*>& receivers, ApplicationsReceiver* receiver) {
  if (std::find(receivers.begin(), receivers.end(), receiver) == receivers.end()) receivers.push_back(receiver);
}

}  // namespace

bool ApplicationRequests::Ask(ApplicationsReceiver& receiver) {
  // The read going on may have begun before what the receiver is to see.
  AddOnce(reading_ ? asked_again_ : waiting_, &receiver);
  return !reading_;
}

std::optional<std::uint64_t> ApplicationRequests::UnlessStamp() const {
  const bool all_have_them =
      std::all_of(waiting_.begin(), waiting_.end(), [&](const ApplicationsReceiver* r) { return Has(r); });
  // The stamp is also given when nobody waits, and is nothing until a first hand-over.
  return all_have_them ? handed_stamp_ : std::nullopt;
}

void ApplicationRequests::Forget(const ApplicationsReceiver& receiver) {
  std::erase(waiting_, &receiver);
  std::erase(asked_again_, &receiver);
  std::erase(handed_to_, &receiver);
}

bool ApplicationRequests::Ended(std::uint64_t stamp, std::optional<std::vector<Application>> applications) {
  reading_ = false;
  if (applications) {
    handed_stamp_ = stamp;
    // The list is moved out first because OnApplications may call Ask, which would grow waiting_
    // during the loop.
    const std::vector<ApplicationsReceiver*> receivers = std::move(waiting_);
    waiting_.clear();
    handed_to_.assign(receivers.begin(), receivers.end());
    for (ApplicationsReceiver* receiver : receivers) receiver->OnApplications(*applications);
  } else {
    std::erase_if(waiting_, [&](const ApplicationsReceiver* r) { return Has(r); });
  }
  for (ApplicationsReceiver* receiver : asked_again_) AddOnce(waiting_, receiver);
  asked_again_.clear();
  return !waiting_.empty();
}

bool ApplicationRequests::Has(const ApplicationsReceiver* receiver) const {
  return std::find(handed_to_.begin(), handed_to_.end(), receiver) != handed_to_.end();
}

}  // namespace quorvast
