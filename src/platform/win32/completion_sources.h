// The completion list's sources on Windows: the environment, App Paths, and folders
// listed on threads of their own, the listings handed back through a message-only
// window on the window's thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/completion_sources.h"
#include "platform/win32/handles.h"

namespace quorvast::win32 {

inline constexpr wchar_t kListingsClass[] = L"QuorvastListings";

// What `request.folder` holds of names starting with `request.prefix`, at most
// `request.bound` of them. Blocks for as long as the folder takes.
FolderListing ListFolder(const ListingRequest& request);

class Win32CompletionSources final : public CompletionSources {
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
  void List(ListingRequest request, ListingReceiver& receiver) override;
  void Forget(const ListingReceiver& receiver) override;

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;

 private:
  struct Job;
  struct Waiting {
    std::uint64_t id;
    ListingReceiver* receiver;
  };
  static DWORD WINAPI ListOnItsThread(void* job);
  // Starts the newest listing waiting for a thread, while fewer than the most run.
  void StartWaiting();
  void Deliver(Job* job);

  std::vector<Waiting> waiting_;  // what is being listed, for whom
  std::vector<Job*> queued_;      // owned: listings waiting for a thread
  std::uint64_t next_id_ = 0;
  int threads_ = 0;  // listings still being made
};

}  // namespace quorvast::win32
