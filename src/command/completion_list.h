// The drop-down list under the box: the matches for the text typed, from the lines
// kept (see command/recall.h), the entries of a typed path's folder and the programs of a typed
// name, in that order. Folders are listed off the window's thread (see
// platform/completion_sources.h); what is not listed yet joins the list when it is.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/completion.h"
#include "command/recall.h"
#include "platform/completion_sources.h"

namespace quorvast {

class CompletionList final : private ListingReceiver {
 public:
  static constexpr std::size_t kMostShown = 10;      // a screenful at the most
  static constexpr std::size_t kFolderBound = 2000;  // entries of one folder for one typed name

  CompletionList(CompletionSources& sources, const Recall& recall);
  CompletionList(const CompletionList&) = delete;
  CompletionList& operator=(const CompletionList&) = delete;
  ~CompletionList();

  // Runs when listings that arrived have changed the open list.
  void set_on_change(std::function<void()> on_change) { on_change_ = std::move(on_change); }

  // The user made the text `text`: the list holds its matches, and is closed when
  // there are none.
  void Update(std::string_view text);
  // Closed until the next Update.
  void Close();
  // What folders hold is asked for again from now on (a line ran: it may have
  // changed them); listings still being made are not asked for twice.
  void Forget();

  bool is_open() const { return !matches_.empty(); }
  const std::vector<Match>& matches() const { return matches_; }
  std::vector<std::string> ShownTexts() const;
  // The selected match's index, -1 for none.
  int selected() const { return selected_; }
  // Down (+1) and Up (-1): from none to the first or the last, and past either end
  // back to none.
  void Move(int step);
  // The selected match, or null.
  const Match* Selected() const;

 private:
  struct Cached {
    ListingRequest request;
    std::optional<FolderListing> listing;  // nothing while it is being made
  };

  // What `folder` holds of names starting with `prefix`; null while it is being
  // listed, which is asked for when nothing listed or being listed answers it.
  const FolderListing* Listing(const std::string& folder, const std::string& prefix);
  void OnListed(const ListingRequest& request, FolderListing listing) override;
  // The matches for text_, the selected one kept where it is still found.
  void Find();
  // The programs on the search path and those registered whose names start with `prefix`.
  std::vector<const FolderEntry*> Programs(const std::string& prefix);

  CompletionSources& sources_;
  const Recall& recall_;
  std::function<void()> on_change_;
  std::string text_;
  bool active_ = false;
  std::vector<Match> matches_;
  int selected_ = -1;
  std::list<Cached> cache_;  // a list: Find keeps pointers into it while it grows
  std::optional<std::vector<FolderEntry>> registered_;
};

}  // namespace quorvast
