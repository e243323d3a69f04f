// Who asked an edition's application source for the applications, and who has them:
// a read that finds the folders unchanged answers only those that have what was
// handed over last; one that has nothing is read for in full. A receiver that asks
// while a read goes on is read for again once it ends: the read may have begun
// before what it is to see.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/applications.h"

namespace quorvast {

class ApplicationRequests {
 public:
  // `receiver` asks. True when a read is to be started now: none is going on.
  bool Ask(ApplicationsReceiver& receiver);
  // A read was started (see UnlessStamp for what it may skip).
  void Started() { reading_ = true; }
  // The stamp at which the read started may stop, unread: the one of what was handed
  // over last, when every receiver waiting has it; else nothing.
  std::optional<std::uint64_t> UnlessStamp() const;
  // `receiver` gets nothing more.
  void Forget(const ApplicationsReceiver& receiver);
  // The read ended with the folders at `stamp`: `applications` go to every receiver
  // waiting; nothing (unchanged) answers those that have them. True when a read is to
  // be started again: for a receiver that has none, or one that asked meanwhile.
  bool Ended(std::uint64_t stamp, std::optional<std::vector<Application>> applications);

 private:
  bool Has(const ApplicationsReceiver* receiver) const;

  std::vector<ApplicationsReceiver*> waiting_;
  std::vector<ApplicationsReceiver*> asked_again_;  // while a read went on
  std::vector<const ApplicationsReceiver*> handed_to_;
  std::optional<std::uint64_t> handed_stamp_;
  bool reading_ = false;
};

}  // namespace quorvast
