#include "fltk/completion_sources.h"

#include <FL/Fl.H>
#include <dirent.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <mutex>

#include "command/completion.h"
#include "posix/detached_thread.h"
#include "posix/heap.h"
#include "posix/home_folder.h"
#include "posix/launch.h"
#include "posix/unique_fd.h"

namespace quorvast::fltk {
namespace {

constexpr std::int64_t kSettledNanoseconds = 2000000000;

// The entry's type from the folder itself where it is given (most file systems do);
// a link, or a type not given, costs a call, as does telling a program from a file.
FolderEntry::Kind KindOf(int folder_fd, const dirent& entry, bool programs) {
  struct stat info {};
  const bool known = entry.d_type == DT_DIR || entry.d_type == DT_REG;
  const bool folder =
      known ? entry.d_type == DT_DIR : fstatat(folder_fd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
  if (folder) return FolderEntry::Kind::Folder;
  if (!programs || (!known && !S_ISREG(info.st_mode))) return FolderEntry::Kind::File;
  return faccessat(folder_fd, entry.d_name, X_OK, 0) == 0 ? FolderEntry::Kind::Program : FolderEntry::Kind::File;
}

bool SameFolder(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether a folder of `search_path` before `folder` (the folder itself, `info`) is the
// same folder. Only for a folder named as the search path names it, without a last
// separator: a typed path ("/bin/") is never one, so never listed as one.
bool ComesEarlierOnPath(const std::string& folder, const struct stat& info, std::string_view search_path) {
  if (search_path.empty() || folder.empty() || folder.back() == '/') return false;
  for (const std::string& earlier : SearchPathFolders(search_path, kLinuxCompletion)) {
    if (earlier == folder) return false;
    struct stat earlier_info {};
    if (stat(earlier.c_str(), &earlier_info) == 0 && SameFolder(earlier_info, info)) return true;
  }
  return false;
}

}  // namespace

FolderListing ListFolder(const ListingRequest& request, std::string_view search_path) {
  FolderListing listing;
  listing.whole = true;
  struct stat folder_info {};
  timespec now{};
  const bool found = stat(request.folder.c_str(), &folder_info) == 0;
  if (found && clock_gettime(CLOCK_REALTIME, &now) == 0) {
    const auto Nanoseconds = [](const timespec& t) {
      return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    // A time this recent may be shared by a change still to come (the clock's tick
    // is coarse): unknown, so that the next listing reads the folder again.
    const std::int64_t changed = Nanoseconds(folder_info.st_mtim);
    if (Nanoseconds(now) - changed >= kSettledNanoseconds) listing.changed_at = changed;
  }
  if (listing.changed_at != 0 && listing.changed_at == request.unless_changed_at) {
    listing.unchanged = true;
    return listing;
  }
  // A few thousand names kept twice, otherwise, on a system whose /bin is /usr/bin.
  if (found && request.programs && ComesEarlierOnPath(request.folder, folder_info, search_path)) return listing;
  DIR* folder = opendir(request.folder.c_str());
  if (folder == nullptr) return listing;  // missing or closed to the user
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !NameStartsWith(name, request.prefix, kLinuxCompletion)) continue;
    if (listing.entries.size() == request.bound) {
      listing.whole = false;
      break;
    }
    listing.entries.push_back({std::string(name), KindOf(dirfd(folder), *entry, request.programs)});
  }
  closedir(folder);
  // Kept as long as the box runs (a read-ahead of the search path is a few thousand
  // names): without the room the growing left, up to a third of the entries'.
  listing.entries.shrink_to_fit();
  return listing;
}

struct PosixCompletionSources::Mailbox {
  struct Arrival {
    ListingId id;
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
  posix::UniqueFd signal{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
};

PosixCompletionSources::PosixCompletionSources() : mailbox_(std::make_shared<Mailbox>()) {
  if (mailbox_->signal) Fl::add_fd(mailbox_->signal.get(), FL_READ, OnArrival, this);
}

PosixCompletionSources::~PosixCompletionSources() {
  // A thread still listing posts to the mailbox it shares, which no one reads.
  if (mailbox_->signal) Fl::remove_fd(mailbox_->signal.get());
  Fl::remove_timeout(OnTick, this);
}

std::optional<std::string> PosixCompletionSources::Variable(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return value;
}

std::string PosixCompletionSources::HomeFolder() const { return posix::UserHomeFolder(); }

std::string PosixCompletionSources::ProgramSearchPath() const { return posix::ProgramSearchPath(); }

bool PosixCompletionSources::ListOnThread(ListingId id, const ListingRequest& request) {
  if (!mailbox_->signal) return false;  // no way back to the loop
  return posix::StartDetachedThread([mailbox = mailbox_, id, request, search_path = ProgramSearchPath()] {
    mailbox->Post({id, ListFolder(request, search_path)});
  });
}

void PosixCompletionSources::SetTicking(bool on) {
  if (on == ticking_) return;
  ticking_ = on;
  if (on) {
    Fl::add_timeout(ListingScheduler::kTickMilliseconds / 1000.0, OnTick, this);
  } else {
    Fl::remove_timeout(OnTick, this);
    // The last listing in flight has been handed on (a read-ahead of the search path
    // is a few thousand names): what the threads freed goes back to the system.
    posix::ReturnFreeHeapPages();
  }
}

void PosixCompletionSources::OnTick(void* data) {
  auto* sources = static_cast<PosixCompletionSources*>(data);
  Fl::repeat_timeout(ListingScheduler::kTickMilliseconds / 1000.0, OnTick, data);
  sources->scheduler_.Tick();  // may stop the ticking, the timeout just made too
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
  for (Mailbox::Arrival& arrival : arrivals) scheduler_.Listed(arrival.id, std::move(arrival.listing));
}

}  // namespace quorvast::fltk
