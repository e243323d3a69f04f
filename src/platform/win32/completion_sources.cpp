/*
 * Gathers what the completion list offers on Windows: environment variables, the programs
 * registered under App Paths and the contents of folders. List notes the receiver in waiting_
 * under a fresh id and queues a Job; StartWaiting hands jobs to threads, and each thread fills in
 * its Job and posts it back to the window. HandleMessage then frees the thread's place, delivers
 * the listing and starts the next job. The threads touch nothing but their Job, so the members
 * carry no lock, and List and Forget must be called on the window's thread.
 */
#include "platform/win32/completion_sources.h"

#include <algorithm>
#include <memory>

#include "platform/win32/system_folders.h"
#include "platform/win32/text.h"
#include "platform/win32/window_proc.h"

namespace quorvast::win32 {
namespace {

constexpr UINT kListedMessage = WM_APP + 1;
// Folders listed at once. While as many hang (a network share, a mount that hangs),
// the next wait; the newest is listed first.
constexpr int kMostThreads = 4;
constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";

void AddSubkeyNames(HKEY root, std::vector<std::string>& names) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kAppPaths, 0, KEY_ENUMERATE_SUB_KEYS, &key) != ERROR_SUCCESS) return;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // Goes in as the room with the terminator and comes back as the length without it, so it is
    // set anew for each key.
    DWORD length = 256;
    const LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;  // no program name is that long
    if (status != ERROR_SUCCESS) break;
    names.push_back(Narrow(std::wstring_view(name, length)));
  }
  RegCloseKey(key);
}

}  // namespace

// One listing on its way, owned in turn by queued_, the thread, the posted message and Deliver;
// whoever cannot pass it on deletes it. It carries the window's handle in reply_to so that a
// thread need not read the sources object, which may be gone by then.
struct Win32CompletionSources::Job {
  std::uint64_t id;
  HWND reply_to;
  ListingRequest request;
  FolderListing listing;
};

FolderListing ListFolder(const ListingRequest& request) {
  FolderListing listing;
  std::wstring pattern = NativeSystemPath(Widen(request.folder));
  // `C:\src` with the prefix `ma` becomes `C:\src\ma*`. A bare `C:` gets no separator, which would
  // turn the drive's current folder into its root.
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') pattern += L'\\';
  // The system's match ignores case as the rules do, and may give more (short names).
  pattern += Widen(request.prefix) + L"*";
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
  listing.whole = true;
  if (search == INVALID_HANDLE_VALUE) return listing;  // missing, empty or closed to the user
  do {
    std::string name = Narrow(found.cFileName);
    if (name == "." || name == ".." || !NameStartsWith(name, request.prefix, kWindowsCompletion)) continue;
    // Tested with one more match in hand: with a bound of 2, exactly two matches still make a
    // whole listing, and only a third makes it partial.
    if (listing.entries.size() == request.bound) {
      listing.whole = false;
      break;
    }
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    listing.entries.push_back({std::move(name), folder ? FolderEntry::Kind::Folder : FolderEntry::Kind::File});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return listing;
}

Win32CompletionSources::Win32CompletionSources(const wchar_t* window_class) {
  CreateWindowExW(0, window_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
}

Win32CompletionSources::~Win32CompletionSources() {
  if (hwnd_ == nullptr) return;
  MSG message;
  // A posted listing that was not handled yet is owned by its message alone and would leak with
  // the window.
  while (PeekMessageW(&message, hwnd_, kListedMessage, kListedMessage, PM_REMOVE)) {
    delete reinterpret_cast<Job*>(message.lParam);
  }
  for (Job* job : queued_) delete job;
  // A thread still listing finds the window gone and drops what it found.
  DetachAndDestroy(hwnd_);
}

std::optional<std::string> Win32CompletionSources::Variable(const std::string& name) const {
  // 32,767 characters is the most a variable holds.
  std::wstring value(32767, L'\0');
  // A variable set to empty text gives length 0 as well; clearing the error first keeps an older
  // ERROR_ENVVAR_NOT_FOUND from making it look unset.
  SetLastError(ERROR_SUCCESS);
  const DWORD length = GetEnvironmentVariableW(Widen(name).c_str(), value.data(), 32767);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  value.resize(length < 32767 ? length : 0);
  return Narrow(value);
}

// The user's names come first; a program registered in both places is listed twice.
std::vector<std::string> Win32CompletionSources::RegisteredPrograms() const {
  std::vector<std::string> names;
  AddSubkeyNames(HKEY_CURRENT_USER, names);
  AddSubkeyNames(HKEY_LOCAL_MACHINE, names);
  return names;
}

void Win32CompletionSources::List(ListingRequest request, ListingReceiver& receiver) {
  const std::uint64_t id = next_id_++;
  waiting_.push_back({id, &receiver});
  queued_.push_back(new Job{id, hwnd_, std::move(request), {}});
  StartWaiting();
}

void Win32CompletionSources::StartWaiting() {
  while (!queued_.empty() && threads_ < kMostThreads) {
    Job* job = queued_.back();
    queued_.pop_back();
    const HANDLE thread = CreateThread(nullptr, 0, ListOnItsThread, job, 0, nullptr);
    if (thread != nullptr) {
      CloseHandle(thread);
      ++threads_;
      continue;
    }
    // No thread to be had: skipped, answered as an empty listing that is not whole.
    if (!PostMessageW(hwnd_, kListedMessage, 0, reinterpret_cast<LPARAM>(job))) delete job;
  }
}

DWORD WINAPI Win32CompletionSources::ListOnItsThread(void* data) {
  auto* job = static_cast<Job*>(data);
  job->listing = ListFolder(job->request);
  if (!PostMessageW(job->reply_to, kListedMessage, 1, reinterpret_cast<LPARAM>(job))) delete job;
  return 0;
}

LRESULT Win32CompletionSources::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kListedMessage) return DefWindowProcW(hwnd_, message, wparam, lparam);
  // 1 comes from a listing thread, 0 from StartWaiting when it got no thread; counting the latter
  // down would let more than kMostThreads run.
  if (wparam != 0) --threads_;
  Deliver(reinterpret_cast<Job*>(lparam));
  StartWaiting();
  return 0;
}

void Win32CompletionSources::Deliver(Job* job) {
  const std::unique_ptr<Job> owned(job);
  const auto waiting =
      std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == job->id; });
  if (waiting == waiting_.end()) return;
  ListingReceiver& receiver = *waiting->receiver;
  // Erased before the call, because OnListed may call List or Forget, which change waiting_ and
  // would leave the iterator invalid.
  waiting_.erase(waiting);
  receiver.OnListed(job->request, std::move(job->listing));
}

// Stops no thread and unqueues no job: Deliver finds no entry for their ids and drops the
// listings. A receiver must be forgotten before it is destroyed, since waiting_ holds a plain
// pointer to it.
void Win32CompletionSources::Forget(const ListingReceiver& receiver) {
  std::erase_if(waiting_, [&](const Waiting& w) { return w.receiver == &receiver; });
}

}  // namespace quorvast::win32
