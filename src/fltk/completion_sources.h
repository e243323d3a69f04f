// The completion list's sources on Linux: the environment, PATH as the launch
// searches it, and folders listed on threads of their own, the listings handed back
// to FLTK's loop through an eventfd, in the order the listing scheduler keeps.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "command/listing_scheduler.h"
#include "fltk/desktop_applications.h"
#include "platform/completion_sources.h"

namespace quorvast::fltk {

// What `request.folder` holds of names starting with `request.prefix`, at most
// `request.bound` of them, links followed to tell folders, and programs when the
// request asks (an executable file given as a file otherwise). Blocks for
// as long as the folder takes. With the folder's modification time; only that time,
// `unchanged`, when it is the request's `unless_changed_at`.
// Programs of a folder of `search_path` that is an earlier folder of it under another
// name (/bin, a link to /usr/bin, after /usr/bin) are found in that earlier one first:
// asked for programs, such a folder lists none, and the box keeps each name once.
FolderListing ListFolder(const ListingRequest& request, std::string_view search_path = {});

class PosixCompletionSources final : public CompletionSources, private ListingThreads {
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
  void List(ListingRequest request, ListingReceiver& receiver) override {
    scheduler_.List(std::move(request), receiver);
  }
  void Forget(const ListingReceiver& receiver) override { scheduler_.Forget(receiver); }
  void FoldersMayHaveChanged() override { scheduler_.FoldersMayHaveChanged(); }
  ApplicationSource* Applications() override { return &applications_; }

 private:
  struct Mailbox;
  bool ListOnThread(ListingId id, const ListingRequest& request) override;
  void SetTicking(bool on) override;
  static void OnArrival(int fd, void* data);
  static void OnTick(void* data);
  void Deliver();

  std::shared_ptr<Mailbox> mailbox_;  // shared with the threads still listing
  ListingScheduler scheduler_{*this, kLinuxCompletion};
  bool ticking_ = false;
  DesktopApplications applications_;
};

}  // namespace quorvast::fltk
