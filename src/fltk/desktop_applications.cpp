/*
 * Reads the desktop's applications on a detached thread and brings the result back to FLTK's loop.
 * A request may start a thread, which posts to a mailbox and writes to its eventfd; the loop's
 * callback then takes the arrival and passes it to the request bookkeeping, which may call for
 * another read. The mailbox is shared by both sides under its mutex, and its shared ownership lets
 * it outlive this object.
 */
#include "fltk/desktop_applications.h"

#include <FL/Fl.H>
#include <sys/eventfd.h>
#include <unistd.h>

#include <mutex>

#include "posix/desktop_entries.h"
#include "posix/detached_thread.h"
#include "posix/heap.h"
#include "posix/unique_fd.h"

namespace quorvast::fltk {

struct DesktopApplications::Mailbox {
  struct Arrival {
    std::uint64_t stamp = 0;
    std::optional<std::vector<Application>> applications;  // nothing: unchanged
  };

  void Post(Arrival posted) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      arrival = std::move(posted);
    }
    // Written after the arrival is stored, so that the loop finds it there when the eventfd wakes
    // it.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(signal.get(), &one, sizeof one);
  }

  std::mutex mutex;
  std::optional<Arrival> arrival;
  posix::UniqueFd signal{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
};

DesktopApplications::DesktopApplications() : mailbox_(std::make_shared<Mailbox>()) {
  if (mailbox_->signal) Fl::add_fd(mailbox_->signal.get(), FL_READ, OnArrival, this);
}

DesktopApplications::~DesktopApplications() {
  // A thread still reading posts to the mailbox it shares, which no one reads.
  if (mailbox_->signal) Fl::remove_fd(mailbox_->signal.get());
}

void DesktopApplications::Read(ApplicationsReceiver& receiver) {
  if (requests_.Ask(receiver)) Start();
}

void DesktopApplications::Start() {
  if (!mailbox_->signal) return;
  posix::DesktopSetting setting = posix::DesktopSettingOfEnvironment();
  const bool started =
      posix::StartDetachedThread([mailbox = mailbox_, setting = std::move(setting), unless = requests_.UnlessStamp()] {
        Mailbox::Arrival arrival;
        arrival.stamp = posix::DesktopFoldersStamp(setting);
        if (arrival.stamp != unless) arrival.applications = posix::ReadDesktopApplications(setting);
        mailbox->Post(std::move(arrival));
      });
  if (!started) return;  // no thread: asked again at the next opening of the list
  // Recorded only once a thread runs, since its arrival is what leads to Ended.
  requests_.Started();
}

void DesktopApplications::Forget(const ApplicationsReceiver& receiver) { requests_.Forget(receiver); }

void DesktopApplications::OnArrival(int fd, void* data) {
  // Reading sets the eventfd's counter back to zero; left unread, it would stay readable and FLTK
  // would call again at once.
  std::uint64_t count = 0;
  [[maybe_unused]] const auto got = read(fd, &count, sizeof count);
  static_cast<DesktopApplications*>(data)->Deliver();
}

void DesktopApplications::Deliver() {
  std::optional<Mailbox::Arrival> arrival;
  {
    const std::lock_guard<std::mutex> lock(mailbox_->mutex);
    arrival.swap(mailbox_->arrival);
  }
  if (!arrival) return;
  const bool read_changes = arrival->applications.has_value();
  if (requests_.Ended(arrival->stamp, std::move(arrival->applications))) Start();
  // Whatever is left of the list is freed first, so that its pages can go back too.
  arrival.reset();
  if (!read_changes) return;
  posix::ReturnFreeHeapPages();  // what the reading thread freed goes back to the system
}

}  // namespace quorvast::fltk
