// The desktop's applications on Linux, read on a thread of their own and handed to
// FLTK's loop through an eventfd. Each read first takes the folders' stamp: when it
// is the one of the applications handed over last, nothing is read or handed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "command/application_requests.h"
#include "platform/applications.h"

namespace quorvast::fltk {

class DesktopApplications final : public ApplicationSource {
 public:
  DesktopApplications();
  ~DesktopApplications() override;
  DesktopApplications(const DesktopApplications&) = delete;
  DesktopApplications& operator=(const DesktopApplications&) = delete;

  void Read(ApplicationsReceiver& receiver) override;
  void Forget(const ApplicationsReceiver& receiver) override;

 private:
  struct Mailbox;
  static void OnArrival(int fd, void* data);
  void Deliver();
  void Start();

  std::shared_ptr<Mailbox> mailbox_;  // shared with the thread still reading
  ApplicationRequests requests_;
};

}  // namespace quorvast::fltk
