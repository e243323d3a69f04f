#include "win32/completion_sources.h"

#include <atomic>

#include "win32/text.h"
#include "win32/window_proc.h"

namespace quorvast::win32 {
namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT_PTR kStepTimer = 2;
constexpr UINT_PTR kApplicationsTimer = 3;
// The first part is short, so that the list shows at once.
constexpr std::size_t kFirstPartEntries = 128;
// The listing threads' stacks: a listing needs little of one.
constexpr SIZE_T kThreadStackBytes = 256 * 1024;

}  // namespace

struct Win32CompletionSources::Job {
  Job(ListingId job_id, HWND window, const ListingRequest& request, bool on_thread)
      : id(job_id), reply_to(window), reader(request, on_thread) {}

  const ListingId id;
  const HWND reply_to;
  FolderReader reader;  // the thread's until `made`
  std::atomic<bool> made{false};
  std::atomic<int> holders{1};  // the window's, and its thread's while it lists
  bool parted = false;          // in steps: a part was handed over
};

void Win32CompletionSources::JobTraits::Free(Job* job) {
  if (job->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete job;
}

Win32CompletionSources::Win32CompletionSources(const wchar_t* window_class) {
  CreateWindowExW(0, window_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
}

Win32CompletionSources::~Win32CompletionSources() {
  if (hwnd_ == nullptr) return;
  KillTimer(hwnd_, kTickTimer);
  KillTimer(hwnd_, kStepTimer);
  KillTimer(hwnd_, kApplicationsTimer);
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
  const bool on_thread = !OnLocalDisk(request.folder);
  SharedJob job(new Job(id, hwnd_, request, on_thread));
  if (!on_thread) {
    stepped_.push_back(std::move(job));
    PostStep();
    return true;
  }
  job.get()->holders.store(2, std::memory_order_relaxed);
  const HANDLE thread =
      CreateThread(nullptr, kThreadStackBytes, ListOnItsThread, job.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    job.get()->holders.store(1, std::memory_order_relaxed);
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
  const SharedJob share(static_cast<Job*>(data));
  Job& job = *share.get();
  job.reader.Read(0, static_cast<std::size_t>(-1));
  job.made.store(true, std::memory_order_release);
  PostMessageW(job.reply_to, kListedMessage, job.id, 0);  // fails once the window is gone
  return 0;
}

LRESULT Win32CompletionSources::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kListedMessage) {
    OnListed(wparam);
    return 0;
  }
  if (message == kListingStepMessage || (message == WM_TIMER && wparam == kStepTimer)) {
    OnStep(message == WM_TIMER);
    return 0;
  }
  if (message == kApplicationsReadMessage) {
    if (!PutOff(kApplicationsTimer)) applications_.OnRead();
    return 0;
  }
  if (message == WM_TIMER && wparam == kApplicationsTimer) {
    KillTimer(hwnd_, kApplicationsTimer);
    applications_.OnRead();
    return 0;
  }
  if (message == WM_TIMER && wparam == kTickTimer) {
    // A listing whose message was lost (a queue full to its limit) comes back here.
    for (auto made = FirstMade(); made != jobs_.end(); made = FirstMade()) OnListed(made->get()->id);
    scheduler_.Tick();
    return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

std::vector<Win32CompletionSources::SharedJob>::iterator Win32CompletionSources::FirstMade() {
  auto job = jobs_.begin();
  while (job != jobs_.end() && !job->get()->made.load(std::memory_order_acquire)) ++job;
  return job;
}

bool Win32CompletionSources::PutOff(UINT_PTR timer) {
  // A posted message comes before keys and paint: with those waiting, what it asks
  // for comes after them, with the timer, which comes last.
  return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0 && SetTimer(hwnd_, timer, USER_TIMER_MINIMUM, nullptr);
}

void Win32CompletionSources::PostStep() {
  if (step_due_) return;
  // With the queue full, the timer.
  step_due_ =
      PostMessageW(hwnd_, kListingStepMessage, 0, 0) || SetTimer(hwnd_, kStepTimer, USER_TIMER_MINIMUM, nullptr);
}

void Win32CompletionSources::OnStep(bool waited) {
  KillTimer(hwnd_, kStepTimer);
  step_due_ = false;
  if (stepped_.empty()) return;
  if (!waited && PutOff(kStepTimer)) {
    step_due_ = true;
    return;
  }
  Job& stepped = *stepped_.back().get();
  const bool end = stepped.reader.Read(DeadlineIn(kStepMicroseconds),
                                       stepped.parted ? static_cast<std::size_t>(-1) : kFirstPartEntries);
  const ListingId id = stepped.id;
  if (!end) {
    stepped.parted = true;
    std::vector<FolderEntry> part = stepped.reader.TakeEntries();
    PostStep();
    scheduler_.ListedPart(id, std::move(part));
    return;
  }
  FolderListing listing = stepped.reader.Take();
  stepped_.pop_back();
  if (!stepped_.empty()) PostStep();
  scheduler_.Listed(id, std::move(listing));
}

void Win32CompletionSources::OnListed(WPARAM id) {
  auto job = jobs_.begin();
  while (job != jobs_.end() && !(job->get()->id == id && job->get()->made.load(std::memory_order_acquire))) ++job;
  if (job == jobs_.end()) return;
  FolderListing listing = job->get()->reader.Take();
  jobs_.erase(job);
  scheduler_.Listed(static_cast<ListingId>(id), std::move(listing));
}

}  // namespace quorvast::win32
