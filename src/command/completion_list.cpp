/*
 * Keeps the matches for the typed text, and a cache of folder listings that feeds them. Update
 * sets the text and runs Find, which gathers kept lines, applications and folder entries; where
 * the cache has no answer, Listing asks the sources and returns null. The answer reaches OnListed,
 * which stores it and lets Refind build the matches again and report a change. Requests go out
 * under two receivers: *this for those the next key drops, ahead_ for those that outlive it. The
 * matches hold copies of names, so the cache can change without touching what is shown.
 */
#include "command/completion_list.h"

#include <algorithm>

#include "command/applications.h"

namespace quorvast {
namespace {

constexpr std::size_t kMostCached = 64;
constexpr std::ptrdiff_t kMostOpened = 8;  // whole folders of typed paths, the largest listings kept

}  // namespace

// Both are held by reference and must outlive the list; the destructor still calls `sources`.
CompletionList::CompletionList(CompletionSources& sources, const Recall& recall) : sources_(sources), recall_(recall) {}

CompletionList::~CompletionList() {
  // Requests may be waiting under either receiver, and both end with this object, so both are
  // withdrawn.
  sources_.Forget(*this);
  sources_.Forget(ahead_);
  if (ApplicationSource* applications = sources_.Applications()) applications->Forget(*this);
}

void CompletionList::Update(std::string_view text) {
  // Only what this text needs is asked for (a listing still being made answers it
  // when it can); and only here, where nothing points into a listing, the oldest
  // listings go.
  sources_.Forget(*this);
  // The requests of *this were just dropped, so such an entry would get no answer, and Listing
  // would go on returning null for it. Entries kept while typing answer to ahead_ and can still
  // arrive.
  cache_.remove_if([](const Cached& cached) { return cached.state == State::Listing && !cached.kept_while_typing(); });
  for (Cached& cached : cache_) {
    if (cached.state == State::Checking && !cached.kept_while_typing()) cached.state = State::Stale;  // asked again
  }
  // New entries join at the back, so the walk from the front meets the oldest first. Up to
  // kMostCached entries, only opened folders beyond kMostOpened go; above that, whatever was not
  // read ahead may go. With 20 entries, 9 of them opened, the others are stepped over, the first
  // opened one is erased and the walk stops.
  auto opened = std::count_if(cache_.begin(), cache_.end(), [](const Cached& cached) { return cached.opened; });
  for (auto oldest = cache_.begin(); oldest != cache_.end();) {
    const bool too_many = cache_.size() > kMostCached;
    if (!too_many && opened <= kMostOpened) break;
    if (oldest->ahead || (!oldest->opened && !too_many)) {
      ++oldest;
      continue;
    }
    if (oldest->opened) --opened;
    oldest = cache_.erase(oldest);
  }
  text_ = text;
  // The list opens (or stays empty): an application installed or removed since is seen.
  if (ApplicationSource* applications = sources_.Applications(); applications != nullptr && !is_open()) {
    // Find has not run yet, so is_open still tells of the matches for the previous text.
    applications->Read(*this);
  }
  active_ = true;
  // Cleared before Find, which would otherwise select the same line again among the new matches.
  selected_ = -1;
  in_parts_ = false;
  Find();
}

void CompletionList::Close() {
  // With this off, Refind returns at once, so listings that arrive later go into the cache without
  // opening the list.
  active_ = false;
  matches_.clear();
  selected_ = -1;
}

void CompletionList::Forget() {
  sources_.Forget(*this);
  sources_.Forget(ahead_);
  sources_.FoldersMayHaveChanged();
  cache_.remove_if([](const Cached& cached) { return cached.state == State::Listing; });
  // What is left holds a listing, since an entry leaves State::Listing only in OnListed, which
  // stores one. Check relies on that.
  for (Cached& cached : cache_) cached.state = State::Stale;
  registered_.reset();
}

void CompletionList::ReadAhead() {
  for (const std::string& folder : SearchPathFolders(sources_.ProgramSearchPath(), sources_.rules())) {
    // Compares all that the reading ahead asks for, so a listing made for a typed path does not
    // stand in for it. A repeated call asks only for folders that are new or stale.
    const auto found = std::find_if(cache_.begin(), cache_.end(), [&](const Cached& c) {
      return c.request.folder == folder && c.request.prefix.empty() && c.request.bound == kAheadBound &&
             c.request.programs;
    });
    if (found == cache_.end()) {
      ListingRequest request{folder, "", kAheadBound, 0, true};
      // The entry goes in with a copy before the request is moved away: OnListed finds it by
      // comparing whole requests, and drops an answer that no entry waits for.
      cache_.push_back({request, std::nullopt, State::Listing, true});
      sources_.List(std::move(request), ahead_);
    } else if (found->state == State::Stale) {
      Check(*found);
    }
  }
  // Called for its effect: it fills registered_, so that the first name typed finds it ready.
  Registered();
  if (ApplicationSource* applications = sources_.Applications()) applications->Read(*this);
}

std::vector<std::string> CompletionList::ShownTexts() const {
  std::vector<std::string> shown;
  for (const Match& match : matches_) shown.push_back(match.shown);
  return shown;
}

std::vector<MatchKind> CompletionList::Kinds() const {
  std::vector<MatchKind> kinds;
  for (const Match& match : matches_) kinds.push_back(match.kind);
  return kinds;
}

std::vector<std::string> CompletionList::Icons() const {
  std::vector<std::string> icons;
  for (const Match& match : matches_) icons.push_back(match.icon);
  return icons;
}

void CompletionList::Move(int step) {
  const int states = static_cast<int>(matches_.size()) + 1;  // each match, and none
  if (states == 1) return;
  // Shifted by one, 0 stands for no selection. With 3 matches and none selected, Up gives (0 - 1)
  // % 4 = -1, then 3, and so index 2, the last. The added `states` is needed because % keeps the
  // sign of a negative number.
  selected_ = ((selected_ + 1 + step) % states + states) % states - 1;
}

const Match* CompletionList::Selected() const {
  // The pointer leads into matches_ and is good only until the matches change.
  return selected_ >= 0 ? &matches_[static_cast<std::size_t>(selected_)] : nullptr;
}

const FolderListing* CompletionList::Listing(const std::string& folder, const std::string& prefix, bool programs) {
  const CompletionRules& rules = sources_.rules();
  for (Cached& cached : cache_) {
    // A listing made for a shorter prefix can serve a longer one: `ma`, or the whole folder, for
    // `mai`.
    if (cached.request.folder != folder || !NameStartsWith(prefix, cached.request.prefix, rules)) continue;
    if (programs && !cached.request.programs) continue;
    // A finished listing that is not whole answers only its own prefix. For a longer one the
    // search goes on, and if nothing else fits, a narrower listing is asked for.
    const bool same_prefix = cached.request.prefix == prefix;
    if (!cached.listing) {
      if (same_prefix || cached.request.prefix.size() < prefix.size()) return nullptr;  // on its way
    } else if (same_prefix || cached.listing->whole || cached.listing->more) {
      // Stays set until the next Update, so that the last part, which no longer has `more`, also
      // joins without moving what is shown.
      in_parts_ = in_parts_ || cached.listing->more;
      if (cached.state == State::Stale) Check(cached);
      return &*cached.listing;
    }
  }
  // A path typed up to its separator: its folder is read whole, and the keys that
  // follow find their names in it while it is still being read or once it is.
  const bool opened = prefix.empty();
  // The reference stays good while the cache grows, as a std::list does not move its elements.
  Cached& asked = cache_.emplace_back(Cached{
      {folder, prefix, opened ? kAheadBound : kFolderBound, 0, programs}, std::nullopt, State::Listing, false, opened});
  sources_.List(asked.request, ReceiverOf(asked));
  return nullptr;
}

void CompletionList::Check(Cached& cached) {
  // Written into the cached request itself, since OnListed takes an answer only when its request
  // equals the cached one. `cached` must hold a listing here.
  cached.request.unless_changed_at = cached.listing->changed_at;
  cached.state = State::Checking;
  sources_.List(cached.request, ReceiverOf(cached));
}

ListingReceiver& CompletionList::ReceiverOf(const Cached& cached) {
  // Update drops the requests of *this at each key and uses the same test to choose which entries
  // stay; the two must agree, or a kept entry would wait for an answer that was dropped.
  if (cached.kept_while_typing()) return ahead_;
  return *this;
}

void CompletionList::OnListed(const ListingRequest& request, FolderListing listing) {
  const auto cached = std::find_if(cache_.begin(), cache_.end(), [&](const Cached& c) {
    return (c.state == State::Listing || c.state == State::Checking) && c.request == request;
  });
  // Update may have erased the entry as one of the oldest while its listing was being made.
  if (cached == cache_.end()) return;
  if (listing.more) {
    // A folder listed before stays as it was until it is read anew to its end.
    if (cached->state != State::Listing) return;
    // Each part replaces the one before. The state stays Listing, so that the next part is
    // accepted too.
    cached->listing = std::move(listing);
    Refind();
    return;
  }
  cached->state = State::Fresh;
  // The matches shown were made from this same listing, so there is nothing to find again.
  if (listing.unchanged && cached->listing) return;
  cached->listing = std::move(listing);
  Refind();
}

void CompletionList::OnApplications(std::vector<Application> applications) {
  ShowGenericNamesOfTwins(applications);
  applications_ = std::move(applications);
  Refind();
}

void CompletionList::Refind() {
  if (!active_) return;
  // Copies, because Find clears matches_, and what Selected points to goes with it.
  const std::vector<Match> before = matches_;
  const std::string selected = selected_ >= 0 ? Selected()->line : std::string();
  Find();
  if (in_parts_) KeepPlaces(before, selected);
  if (matches_ != before && on_change_) on_change_();
}

void CompletionList::KeepPlaces(const std::vector<Match>& shown, const std::string& keep) {
  std::vector<Match> found = std::move(matches_);
  matches_ = std::vector<Match>(shown);  // made, not assigned: the program has that copy's code already
  // Append skips the lines already there and stops at kMostShown: with 4 shown and 10 found that
  // include them, 6 join. A match no longer found stays until the next key.
  Append(std::move(found));
  Select(keep);
}

void CompletionList::Find() {
  const std::string keep = selected_ >= 0 ? Selected()->line : std::string();
  matches_.clear();
  selected_ = -1;
  if (!active_) return;
  const CompletionRules& rules = sources_.rules();
  const std::int64_t now = NowInSeconds();
  // Kept lines come first and may fill the list alone. The folders below are asked for even then,
  // which readies their listings for the next key.
  matches_ = LineMatches(text_, recall_.lines(), rules, now, kMostShown);
  for (Match& match : matches_) match.kind = MatchKind::Line;
  const TypedWord word = FindTypedWord(text_, rules);
  std::vector<Match> more;
  if (word.kind != TypedWord::Kind::Path)
    more = ApplicationMatches(text_, applications_, recall_.lines(), now, kMostShown);
  if (word.kind == TypedWord::Kind::Path) {
    const std::string_view typed_folder = std::string_view(word.value).substr(0, word.name_start);
    if (const auto folder = ExpandFolder(typed_folder, rules, sources_)) {
      const std::string typed = word.value.substr(word.name_start);
      if (const FolderListing* listing = Listing(*folder, typed, false)) {
        std::vector<const FolderEntry*> entries;
        // The folder asked for below is spelled as ExpandFolder gives it once the separator is
        // typed, so Listing finds that entry again by its text.
        bool names_a_folder = false;
        for (const FolderEntry& entry : listing->entries) {
          entries.push_back(&entry);
          names_a_folder =
              names_a_folder || (entry.kind == FolderEntry::Kind::Folder && SameName(entry.name, typed, rules));
        }
        for (Match& match : EntryMatches(text_, word, *folder, entries, rules, kMostShown)) {
          more.push_back(std::move(match));
        }
        // The separator is likely next: that folder is read meanwhile.
        if (names_a_folder) Listing(*folder + typed + rules.folder_marker, "", false);
      }
    }
  } else if (word.kind == TypedWord::Kind::Name) {
    for (Match& match : EntryMatches(text_, word, "", Programs(word.value), rules, kMostShown)) {
      match.kind = MatchKind::Program;
      more.push_back(std::move(match));
    }
  }
  Append(std::move(more));
  Select(keep);
}

void CompletionList::Append(std::vector<Match> more) {
  for (Match& match : more) {
    if (matches_.size() >= kMostShown) break;
    // The line decides, not the text shown: a program whose line equals a kept line's is left out,
    // and the kept one stays. So is a match that would leave the text as it is.
    bool seen = match.line == text_;
    for (const Match& shown : matches_) seen = seen || shown.line == match.line;
    if (!seen) matches_.push_back(std::move(match));
  }
}

void CompletionList::Select(const std::string& line) {
  selected_ = -1;
  for (std::size_t i = 0; i < matches_.size() && !line.empty(); ++i) {
    if (matches_[i].line == line) selected_ = static_cast<int>(i);
  }
}

std::vector<const FolderEntry*> CompletionList::Programs(const std::string& prefix) {
  const CompletionRules& rules = sources_.rules();
  // Windows' own when PATHEXT is not set.
  const std::string extensions = sources_.Variable("PATHEXT").value_or(".COM;.EXE;.BAT;.CMD");
  std::vector<const FolderEntry*> programs;
  for (const std::string& folder : SearchPathFolders(sources_.ProgramSearchPath(), rules)) {
    const FolderListing* listing = Listing(folder, prefix, true);
    // A folder still being listed is passed over, not waited for; its arrival in OnListed leads to
    // another Find.
    if (listing == nullptr) continue;
    for (const FolderEntry& entry : listing->entries) {
      // The listing may be one for a shorter prefix, so names that do not fit are let through here
      // and left out by EntryMatches.
      if (IsProgram(entry, rules, extensions)) programs.push_back(&entry);
    }
  }
  for (const FolderEntry& entry : Registered()) programs.push_back(&entry);
  return programs;
}

const std::vector<FolderEntry>& CompletionList::Registered() {
  // The optional tells "not read yet" from "read and empty", so an empty answer is not asked for
  // again until Forget resets it.
  if (!registered_) {
    registered_.emplace();
    for (std::string& name : sources_.RegisteredPrograms()) {
      registered_->push_back({std::move(name), FolderEntry::Kind::Program});
    }
  }
  return *registered_;
}

}  // namespace quorvast
