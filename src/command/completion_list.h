// The drop-down list under the box: the matches for the text typed, from the lines
// kept (see command/recall.h), the entries of a typed path's folder and the programs of a typed
// name, in that order. Folders are listed off the window's thread (see
// platform/completion_sources.h); what is not listed yet joins the list when it is.
// The programs on the search path are read ahead once the box is shown, and so is
// a folder whose path is typed up to its separator (or whose name is typed whole,
// before the separator), whole, so that the names typed into it next are matched in
// memory. What was listed stays across the lines run: it is shown at once, and its folder's
// modification time is asked on the listing threads; a folder that changed is read
// anew, and the list follows. A large folder comes in parts: its first matches are
// shown as soon as they are read, and those read later join after them, so that what
// is shown keeps its place until the next key. The desktop's applications are matched by their names
// (command/applications.h) after the lines, for a text that is no path: read once
// the box is shown, and asked again at each opening of the list (and at each key
// while it finds nothing), which finds them as they were until the source says they
// changed.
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
#include "platform/applications.h"
#include "platform/completion_sources.h"

namespace quorvast {

class CompletionList final : private ListingReceiver, private ApplicationsReceiver {
 public:
  static constexpr std::size_t kMostShown = 10;      // a screenful at the most
  static constexpr std::size_t kFolderBound = 2000;  // entries of one folder for one typed name
  static constexpr std::size_t kAheadBound = 20000;  // entries of one folder read ahead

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
  // What folders hold may have changed (a line ran): what was listed is still shown,
  // and each folder's modification time is asked when it is shown next (a folder that
  // changed is read again then); listings still being made are not asked for twice,
  // and none begun before answers.
  void Forget();
  // The box is shown: the programs on the search path are read now, off the window's
  // thread, and those registered on it (the registry answers at once). Without it,
  // they are read when first typed.
  void ReadAhead();

  bool is_open() const { return !matches_.empty(); }
  const std::vector<Match>& matches() const { return matches_; }
  std::vector<std::string> ShownTexts() const;
  std::vector<MatchKind> Kinds() const;
  std::vector<std::string> Icons() const;
  // The selected match's index, -1 for none.
  int selected() const { return selected_; }
  // Down (+1) and Up (-1): from none to the first or the last, and past either end
  // back to none.
  void Move(int step);
  // The selected match, or null.
  const Match* Selected() const;

 private:
  enum class State {
    Listing,   // being made: no listing yet
    Stale,     // listed before a line ran
    Checking,  // listed before a line ran, its modification time being asked
    Fresh,
  };
  struct Cached {
    ListingRequest request;
    std::optional<FolderListing> listing;  // nothing while it is being made, or its parts read so far
    State state = State::Listing;
    bool ahead = false;   // asked by the reading ahead, which the typing does not forget
    bool opened = false;  // a typed path's folder read whole, which the typing does not forget either
    bool kept_while_typing() const { return ahead || opened; }
  };
  // Gets the listings read ahead, apart from those of the text typed.
  struct AheadReceiver final : ListingReceiver {
    explicit AheadReceiver(CompletionList& owner) : list(owner) {}
    void OnListed(const ListingRequest& request, FolderListing listing) override {
      list.OnListed(request, std::move(listing));
    }
    CompletionList& list;
  };

  // What `folder` holds of names starting with `prefix`, programs told from files
  // when `programs` (a typed path needs only its folders told); null while it is
  // being listed, which is asked for when nothing listed or being listed answers it
  // (for no prefix, the folder's path typed to its end: the whole folder, read ahead).
  const FolderListing* Listing(const std::string& folder, const std::string& prefix, bool programs);
  // Asks for `cached`, which was listed before a line ran, unless its folder is unchanged.
  void Check(Cached& cached);
  // Whoever gets the listings of `cached`: the reading ahead for what typing keeps.
  ListingReceiver& ReceiverOf(const Cached& cached);
  void OnListed(const ListingRequest& request, FolderListing listing) override;
  void OnApplications(std::vector<Application> applications) override;
  // Finds the matches anew, and says so when they changed.
  void Refind();
  // The matches for text_, the selected one kept where it is still found.
  void Find();
  // The matches shown before (`shown`) in their places, those found since after them;
  // the line `keep` selected where it is.
  void KeepPlaces(const std::vector<Match>& shown, const std::string& keep);
  // `more` after the matches, those not there yet, up to a screenful.
  void Append(std::vector<Match> more);
  // The match whose line is `line` selected, or none.
  void Select(const std::string& line);
  // The programs on the search path and those registered whose names start with `prefix`.
  std::vector<const FolderEntry*> Programs(const std::string& prefix);
  // The programs registered beside the search path, read once after each line run.
  const std::vector<FolderEntry>& Registered();

  CompletionSources& sources_;
  const Recall& recall_;
  std::function<void()> on_change_;
  std::string text_;
  bool active_ = false;
  std::vector<Match> matches_;
  int selected_ = -1;
  // A part of a listing was matched since the last key: the matches keep their places.
  bool in_parts_ = false;
  std::list<Cached> cache_;  // a list: Find keeps pointers into it while it grows
  std::optional<std::vector<FolderEntry>> registered_;
  std::vector<Application> applications_;
  AheadReceiver ahead_{*this};
};

}  // namespace quorvast
