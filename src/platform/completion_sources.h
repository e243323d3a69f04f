// What the completion list under the box takes from the system: its rules, its
// environment, and folder listings made off the window's thread (or in steps of a
// few milliseconds on it, between its messages), so that typing never waits on the
// disk. The toolkit of the build provides one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/applications.h"
#include "values/completion_rules.h"

namespace quorvast {

struct FolderEntry {
  enum class Kind {
    File,
    Folder,   // a link to a folder too
    Program,  // a file the system would start as a program (POSIX: executable)
  };
  std::string name;
  Kind kind = Kind::File;
  bool operator==(const FolderEntry&) const = default;
};

struct ListingRequest {
  std::string folder;     // as the system opens it: absolute, or from the current folder
  std::string prefix;     // only names that start with it, by the rules' case
  std::size_t bound = 0;  // at most this many entries
  // Not 0: the folder's modification time when it was listed before. Should the
  // folder still have it, it is not read again: the listing says `unchanged`.
  std::int64_t unless_changed_at = 0;
  // Files told from programs (on POSIX one more call a file, the most of a listing's
  // time); otherwise a program may be given as a file, folders still told apart.
  bool programs = false;
  bool operator==(const ListingRequest&) const = default;
};

struct FolderListing {
  std::vector<FolderEntry> entries;  // in the folder's own order, without "." and ".."
  // Every entry that starts with the prefix is here: the folder was read to its end
  // within the bound (a folder missing or closed to the user is whole and empty).
  bool whole = false;
  // The folder's modification time, taken before it was read (a change while it is
  // read makes the next listing read it again); 0 when unknown.
  std::int64_t changed_at = 0;
  // The folder still has the request's `unless_changed_at`: no entries, the listing
  // made before stands.
  bool unchanged = false;
  // Only the first part: the folder is still being read, and a later listing of the
  // same request holds these entries, in this order, and those read after them.
  bool more = false;
};

// What asked for a listing, and gets it on the window's thread.
class ListingReceiver {
 public:
  virtual void OnListed(const ListingRequest& request, FolderListing listing) = 0;

 protected:
  ~ListingReceiver() = default;
};

// Names one listing being made, from its start until the thread hands it back.
using ListingId = std::uint32_t;

// What the platform gives the listing scheduler (command/listing_scheduler.h): threads
// to list folders on, the way back to the window's thread, and a steady tick.
class ListingThreads {
 public:
  // Lists `request` on a thread of its own, blocking there for as long as the folder
  // takes, or in short steps on the window's thread between its messages where the
  // folder cannot hang (a local disk), and hands the listing to the scheduler's
  // `Listed(id, ...)` on the window's thread, never inside this call; nothing arrives
  // after the platform is gone, and a thread is never waited for. Entries read before
  // the end may be handed to `ListedPart(id, ...)` first, as they come: `Listed` then
  // holds only the rest. False when no thread could be had.
  virtual bool ListOnThread(ListingId id, const ListingRequest& request) = 0;
  // While on, the scheduler's `Tick()` runs on the window's thread every
  // `ListingScheduler::kTickMilliseconds`; off, nothing wakes the box.
  virtual void SetTicking(bool on) = 0;

 protected:
  ~ListingThreads() = default;
};

class CompletionSources {
 public:
  virtual ~CompletionSources() = default;

  virtual const CompletionRules& rules() const = 0;
  // The environment variable `name`, or nothing when it is not set.
  virtual std::optional<std::string> Variable(const std::string& name) const = 0;
  // The user's home folder; empty when unknown.
  virtual std::string HomeFolder() const = 0;
  // The folders, in PATH's form, in which the launch looks for a bare name.
  virtual std::string ProgramSearchPath() const = 0;
  // The names registered for the launch beside PATH (Windows: App Paths).
  virtual std::vector<std::string> RegisteredPrograms() const = 0;
  // The desktop's installed applications; null where the edition offers none.
  virtual ApplicationSource* Applications() { return nullptr; }

  // Lists a folder as ListingThreads does; `receiver` gets what was found later, on
  // the window's thread, never inside this call and never after the sources are
  // destroyed; or never, when the request is dropped (see ListingScheduler). A large
  // folder may come in parts first (`FolderListing::more`), each holding the one before.
  virtual void List(ListingRequest request, ListingReceiver& receiver) = 0;
  // `receiver` gets nothing more of what it asked for.
  virtual void Forget(const ListingReceiver& receiver) = 0;
  // Folders may have changed (a line ran): no listing begun before answers a request
  // made after.
  virtual void FoldersMayHaveChanged() = 0;
};

}  // namespace quorvast
