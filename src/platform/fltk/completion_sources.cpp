#include "platform/fltk/completion_sources.h"

#include <FL/Fl.H>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/fltk/launch.h"
#include "platform/fltk/unique_fd.h"

namespace quorvast::fltk {
namespace {

// Folders listed at once. While as many hang (a network share, a mount that hangs),
// the next wait; the newest is listed first.
constexpr int kMostThreads = 4;

FolderEntry::Kind KindOf(int folder_fd, const dirent& entry) {
  struct stat info {};
  const bool known = entry.d_type == DT_DIR || entry.d_type == DT_REG;
  const bool folder =
      known ? entry.d_type == DT_DIR : fstatat(folder_fd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
  if (folder) return FolderEntry::Kind::Folder;
  if (!known && !S_ISREG(info.st_mode)) return FolderEntry::Kind::File;
  return faccessat(folder_fd, entry.d_name, X_OK, 0) == 0 ? FolderEntry::Kind::Program : FolderEntry::Kind::File;
}

}  // namespace

FolderListing ListFolder(const ListingRequest& request) {
  FolderListing listing;
  listing.whole = true;
  DIR* folder = opendir(request.folder.c_str());
  if (folder == nullptr) return listing;  // missing or closed to the user
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !NameStartsWith(name, request.prefix, kLinuxCompletion)) continue;
    if (listing.entries.size() == request.bound) {
      listing.whole = false;
      break;
    }
    listing.entries.push_back({std::string(name), KindOf(dirfd(folder), *entry)});
  }
  closedir(folder);
  return listing;
}

struct PosixCompletionSources::Mailbox {
  struct Arrival {
    std::uint64_t id;
    bool from_thread;
    FolderListing listing;
  };

  void Post(Arrival arrival) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      arrivals.push_back(std::move(arrival));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(signal.get(), &one, sizeof one);
  }

  std::mutex mutex;
  std::vector<Arrival> arrivals;
  UniqueFd signal{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
};

PosixCompletionSources::PosixCompletionSources() : mailbox_(std::make_shared<Mailbox>()) {
  if (mailbox_->signal) Fl::add_fd(mailbox_->signal.get(), FL_READ, OnArrival, this);
}

PosixCompletionSources::~PosixCompletionSources() {
  // A thread still listing posts to the mailbox it shares, which no one reads.
  if (mailbox_->signal) Fl::remove_fd(mailbox_->signal.get());
}

std::optional<std::string> PosixCompletionSources::Variable(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return value;
}

std::string PosixCompletionSources::HomeFolder() const {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return home != nullptr && home[0] == '/' ? home : "";
}

std::string PosixCompletionSources::ProgramSearchPath() const { return fltk::ProgramSearchPath(); }

void PosixCompletionSources::List(ListingRequest request, ListingReceiver& receiver) {
  const std::uint64_t id = next_id_++;
  waiting_.push_back({id, &receiver, request});
  queued_.emplace_back(id, std::move(request));
  StartWaiting();
}

void PosixCompletionSources::StartWaiting() {
  while (!queued_.empty() && threads_ < kMostThreads) {
    auto [id, request] = std::move(queued_.back());
    queued_.pop_back();
    try {
      std::thread([mailbox = mailbox_, id = id, request = std::move(request)] {
        mailbox->Post({id, true, ListFolder(request)});
      }).detach();
      ++threads_;
    } catch (const std::system_error&) {
      mailbox_->Post({id, false, FolderListing{}});  // no thread to be had: skipped, not whole
    }
  }
}

void PosixCompletionSources::OnArrival(int fd, void* data) {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto got = read(fd, &count, sizeof count);
  static_cast<PosixCompletionSources*>(data)->Deliver();
}

void PosixCompletionSources::Deliver() {
  std::vector<Mailbox::Arrival> arrivals;
  {
    const std::lock_guard<std::mutex> lock(mailbox_->mutex);
    arrivals.swap(mailbox_->arrivals);
  }
  for (Mailbox::Arrival& arrival : arrivals) {
    if (arrival.from_thread) --threads_;
    const auto waiting =
        std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == arrival.id; });
    if (waiting == waiting_.end()) continue;
    ListingReceiver& receiver = *waiting->receiver;
    const ListingRequest request = std::move(waiting->request);
    waiting_.erase(waiting);
    receiver.OnListed(request, std::move(arrival.listing));
  }
  StartWaiting();
}

void PosixCompletionSources::Forget(const ListingReceiver& receiver) {
  std::erase_if(waiting_, [&](const Waiting& w) { return w.receiver == &receiver; });
}

}  // namespace quorvast::fltk
