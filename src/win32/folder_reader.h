// Reading one folder for a listing request, to its end at once (on a thread of its
// own) or a few entries at a time (on the window's thread, between its messages).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/completion_sources.h"
#include "win32/handles.h"

namespace quorvast::win32 {

// Whether `folder` is on a disk of this machine, which answers at once (a network's or
// a removable one may keep a listing waiting for seconds).
bool OnLocalDisk(const std::string& folder);

// A step of work on the window's thread reads for this long at the most, keys and
// paint waiting meanwhile.
inline constexpr std::int64_t kStepMicroseconds = 3000;

// QueryPerformanceCounter's count now, and `microseconds` from now.
std::int64_t CounterNow();
std::int64_t DeadlineIn(std::int64_t microseconds);

class FolderReader {
 public:
  // `large_fetch`: the system reads ahead in large batches (fewer calls, each longer).
  FolderReader(const ListingRequest& request, bool large_fetch);

  // Reads on until the folder's end, the bound, or past `deadline` (of
  // QueryPerformanceCounter; 0: none) or `most` entries more; true at the end.
  bool Read(std::int64_t deadline, std::size_t most);
  // The entries read since they were last taken, before the end.
  std::vector<FolderEntry> TakeEntries() { return std::exchange(listing_.entries, {}); }
  // At the end: what was read since the entries were last taken, and the folder's state.
  FolderListing Take() { return std::move(listing_); }

 private:
  // The folder's time, and its search opened; true when that is the end.
  bool Open();
  // The entry found, kept when it is one of the request's; true at the bound.
  bool Keep();

  const ListingRequest request_;
  const bool large_fetch_;
  FolderListing listing_;
  bool opened_ = false;
  std::size_t kept_ = 0;  // taken before, and in `listing_`
  UniqueFind search_;
  WIN32_FIND_DATAW found_{};
};

// What `request.folder` holds of names starting with `request.prefix`, at most
// `request.bound` of them, with the folder's modification time; or only that time,
// `unchanged`, when it is the request's `unless_changed_at`. Blocks for as long as
// the folder takes.
inline FolderListing ListFolder(const ListingRequest& request) {
  FolderReader reader(request, true);
  reader.Read(0, static_cast<std::size_t>(-1));
  return reader.Take();
}

}  // namespace quorvast::win32
