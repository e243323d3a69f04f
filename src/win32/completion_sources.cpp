#include "win32/completion_sources.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "win32/system_folders.h"
#include "win32/text.h"
#include "win32/window_proc.h"

namespace quorvast::win32 {
namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr std::int64_t kSettledUnits = 40000000;  // of 100 ns: four seconds

std::int64_t FileTimeUnits(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}
}  // namespace

struct Win32CompletionSources::Job {
  Job(ListingId job_id, HWND window, ListingRequest what) : id(job_id), reply_to(window), request(std::move(what)) {}

  const ListingId id;
  const HWND reply_to;
  const ListingRequest request;
  FolderListing listing;  // the thread's until `made`
  std::atomic<bool> made{false};
};

FolderListing ListFolder(const ListingRequest& request) {
  FolderListing listing;
  std::wstring pattern = NativeSystemPath(Widen(request.folder));
  WIN32_FILE_ATTRIBUTE_DATA folder_info{};
  if (GetFileAttributesExW(pattern.c_str(), GetFileExInfoStandard, &folder_info)) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // A time this recent may be shared by a change still to come (FAT keeps two
    // seconds' steps): unknown, so that the next listing reads the folder again.
    const std::int64_t changed = FileTimeUnits(folder_info.ftLastWriteTime);
    if (FileTimeUnits(now) - changed >= kSettledUnits) listing.changed_at = changed;
  }
  if (listing.changed_at != 0 && listing.changed_at == request.unless_changed_at) {
    listing.whole = true;
    listing.unchanged = true;
    return listing;
  }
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
  KillTimer(hwnd_, kTickTimer);
  // A thread still listing finds the window gone, and its job goes with it.
  DetachAndDestroy(hwnd_);
}

std::optional<std::string> Win32CompletionSources::Variable(const std::string& name) const {
  // 32,767 characters is the most a variable holds.
  std::wstring value(32767, L'\0');
  SetLastError(ERROR_SUCCESS);
  const DWORD length = GetEnvironmentVariableW(Widen(name).c_str(), value.data(), 32767);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  value.resize(length < 32767 ? length : 0);
  return Narrow(value);
}

std::vector<std::string> Win32CompletionSources::RegisteredPrograms() const {
  std::vector<std::string> names;
  AddAppPaths(HKEY_CURRENT_USER, 0, names);
  AddAppPaths(HKEY_LOCAL_MACHINE, 0, names);
  return names;
}

bool Win32CompletionSources::ListOnThread(ListingId id, const ListingRequest& request) {
  if (hwnd_ == nullptr) return false;  // no way back to the window's thread
  // Not make_shared: without type information it brings in the exceptions' runtime.
  std::shared_ptr<Job> job(new Job(id, hwnd_, request));
  auto* thread_share = new std::shared_ptr<Job>(job);
  const HANDLE thread = CreateThread(nullptr, 0, ListOnItsThread, thread_share, 0, nullptr);
  if (thread == nullptr) {
    delete thread_share;
    return false;
  }
  CloseHandle(thread);
  jobs_.push_back(std::move(job));
  return true;
}

void Win32CompletionSources::SetTicking(bool on) {
  // Should the desktop have no timer left, no folder is called slow: each waits its turn.
  if (on) {
    SetTimer(hwnd_, kTickTimer, ListingScheduler::kTickMilliseconds, nullptr);
  } else {
    KillTimer(hwnd_, kTickTimer);
  }
}

DWORD WINAPI Win32CompletionSources::ListOnItsThread(void* data) {
  const std::unique_ptr<std::shared_ptr<Job>> share(static_cast<std::shared_ptr<Job>*>(data));
  Job& job = **share;
  job.listing = ListFolder(job.request);
  job.made.store(true, std::memory_order_release);
  PostMessageW(job.reply_to, kListedMessage, job.id, 0);  // fails once the window is gone
  return 0;
}

LRESULT Win32CompletionSources::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kListedMessage) {
    OnListed(wparam);
    return 0;
  }
  if (message == kApplicationsReadMessage) {
    applications_.OnRead();
    return 0;
  }
  if (message == WM_TIMER && wparam == kTickTimer) {
    // A listing whose message was lost (a queue full to its limit) comes back here.
    for (auto made = FirstMade(); made != jobs_.end(); made = FirstMade()) OnListed((*made)->id);
    scheduler_.Tick();
    return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

std::vector<std::shared_ptr<Win32CompletionSources::Job>>::iterator Win32CompletionSources::FirstMade() {
  return std::find_if(jobs_.begin(), jobs_.end(),
                      [](const std::shared_ptr<Job>& j) { return j->made.load(std::memory_order_acquire); });
}

void Win32CompletionSources::OnListed(WPARAM id) {
  const auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const std::shared_ptr<Job>& j) {
    return j->id == id && j->made.load(std::memory_order_acquire);
  });
  if (job == jobs_.end()) return;
  FolderListing listing = std::move((*job)->listing);
  jobs_.erase(job);
  scheduler_.Listed(static_cast<ListingId>(id), std::move(listing));
}

}  // namespace quorvast::win32
