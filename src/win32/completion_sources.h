// The completion list's sources on Windows: the environment, App Paths, and folders
// listed in the order the listing scheduler keeps: those of the local disks on the
// window's thread, a few milliseconds at a time between its messages (keys and paint
// first), in parts as they are read; the others, which may hang, on threads of their
// own, the listings handed back through a message-only window on the window's thread.
#pragma once

#include <windows.h>

#include <vector>

#include "command/listing_scheduler.h"
#include "platform/completion_sources.h"
#include "win32/folder_reader.h"
#include "win32/handles.h"
#include "win32/start_menu.h"

namespace quorvast::win32 {

inline constexpr wchar_t kListingsClass[] = L"QuorvastListings";
// A listing made: its id in wParam.
inline constexpr UINT kListedMessage = WM_APP + 1;

// A step of the listings read on the window's thread is due.
inline constexpr UINT kListingStepMessage = WM_APP + 3;

class Win32CompletionSources final : public CompletionSources, private ListingThreads {
 public:
  // Registers nothing: `window_class` must be registered with WindowProc<Win32CompletionSources>.
  explicit Win32CompletionSources(const wchar_t* window_class);
  ~Win32CompletionSources() override;
  Win32CompletionSources(const Win32CompletionSources&) = delete;
  Win32CompletionSources& operator=(const Win32CompletionSources&) = delete;

  const CompletionRules& rules() const override { return kWindowsCompletion; }
  std::optional<std::string> Variable(const std::string& name) const override;
  std::string HomeFolder() const override { return {}; }
  std::string ProgramSearchPath() const override { return Variable("PATH").value_or(""); }
  // The keys under App Paths, the user's and the machine's.
  std::vector<std::string> RegisteredPrograms() const override;
  void List(ListingRequest request, ListingReceiver& receiver) override {
    scheduler_.List(std::move(request), receiver);
  }
  void Forget(const ListingReceiver& receiver) override { scheduler_.Forget(receiver); }
  void FoldersMayHaveChanged() override { scheduler_.FoldersMayHaveChanged(); }
  // The Start menu's shortcuts.
  ApplicationSource* Applications() override { return &applications_; }

  // A listing made comes as a message with its id; a message with an id that is not
  // of a listing made here (any process may post one) is ignored.
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // A folder is being read on the window's thread.
  bool reading_in_steps() const { return !stepped_.empty(); }
  HWND hwnd_ = nullptr;

 private:
  // A listing going on, on a thread of its own (which shares it) or in steps.
  struct Job;
  struct JobTraits {
    static Job* Invalid() { return nullptr; }
    static void Free(Job* job);  // the last of its holders frees it
  };
  using SharedJob = Unique<Job*, JobTraits>;
  bool ListOnThread(ListingId id, const ListingRequest& request) override;
  void SetTicking(bool on) override;
  static DWORD WINAPI ListOnItsThread(void* job);
  void OnListed(WPARAM id);
  std::vector<SharedJob>::iterator FirstMade();
  // With keys or paint waiting, `timer` is set to come after them: true.
  bool PutOff(UINT_PTR timer);
  // A step is to come, through the loop.
  void PostStep();
  // One step of the newest listing read on the window's thread; `waited` when it
  // already gave way to keys and paint.
  void OnStep(bool waited);

  std::vector<SharedJob> jobs_;     // being listed, each shared with its thread
  std::vector<SharedJob> stepped_;  // being read on the window's thread, oldest first
  bool step_due_ = false;
  ListingScheduler scheduler_{*this, kWindowsCompletion};
  StartMenuApplications applications_{hwnd_};
};

}  // namespace quorvast::win32
