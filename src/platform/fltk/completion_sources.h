// The completion list's sources on Linux: the environment, PATH as the launch
// searches it, and folders listed on threads of their own, the listings handed back
// to FLTK's loop through an eventfd.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/completion_sources.h"

namespace quorvast::fltk {

// What `request.folder` holds of names starting with `request.prefix`, at most
// `request.bound` of them, links followed to tell folders and programs. Blocks for
// as long as the folder takes.
FolderListing ListFolder(const ListingRequest& request);

class PosixCompletionSources final : public CompletionSources {
 public:
  PosixCompletionSources();
  ~PosixCompletionSources() override;
  PosixCompletionSources(const PosixCompletionSources&) = delete;
  PosixCompletionSources& operator=(const PosixCompletionSources&) = delete;

  const CompletionRules& rules() const override { return kLinuxCompletion; }
  std::optional<std::string> Variable(const std::string& name) const override;
  // $HOME, else the user's entry in the password database.
  std::string HomeFolder() const override;
  std::string ProgramSearchPath() const override;
  std::vector<std::string> RegisteredPrograms() const override { return {}; }
  void List(ListingRequest request, ListingReceiver& receiver) override;
  void Forget(const ListingReceiver& receiver) override;

 private:
  struct Mailbox;
  struct Waiting {
    std::uint64_t id;
    ListingReceiver* receiver;
    ListingRequest request;
  };
  static void OnArrival(int fd, void* data);
  // Starts the newest listing waiting for a thread, while fewer than the most run.
  void StartWaiting();
  void Deliver();

  std::shared_ptr<Mailbox> mailbox_;                              // shared with the threads still listing
  std::vector<Waiting> waiting_;                                  // what is being listed, for whom
  std::vector<std::pair<std::uint64_t, ListingRequest>> queued_;  // waiting for a thread
  std::uint64_t next_id_ = 0;
  int threads_ = 0;
};

}  // namespace quorvast::fltk
