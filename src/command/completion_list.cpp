#include "command/completion_list.h"

#include <algorithm>

namespace quorvast {
namespace {

constexpr std::size_t kMostCached = 64;

}  // namespace

CompletionList::CompletionList(CompletionSources& sources, const Recall& recall) : sources_(sources), recall_(recall) {}

CompletionList::~CompletionList() { sources_.Forget(*this); }

void CompletionList::Update(std::string_view text) {
  // Only what this text needs is asked for (a listing still being made answers it
  // when it can); and only here, where nothing points into a listing, the oldest
  // listings go.
  sources_.Forget(*this);
  cache_.remove_if([](const Cached& cached) { return !cached.listing; });
  while (cache_.size() > kMostCached) cache_.pop_front();
  text_ = text;
  active_ = true;
  selected_ = -1;
  Find();
}

void CompletionList::Close() {
  active_ = false;
  matches_.clear();
  selected_ = -1;
}

void CompletionList::Forget() {
  sources_.Forget(*this);
  sources_.FoldersMayHaveChanged();
  cache_.clear();
  registered_.reset();
}

std::vector<std::string> CompletionList::ShownTexts() const {
  std::vector<std::string> shown;
  for (const Match& match : matches_) shown.push_back(match.shown);
  return shown;
}

void CompletionList::Move(int step) {
  const int states = static_cast<int>(matches_.size()) + 1;  // each match, and none
  if (states == 1) return;
  selected_ = ((selected_ + 1 + step) % states + states) % states - 1;
}

const Match* CompletionList::Selected() const {
  return selected_ >= 0 ? &matches_[static_cast<std::size_t>(selected_)] : nullptr;
}

const FolderListing* CompletionList::Listing(const std::string& folder, const std::string& prefix) {
  const CompletionRules& rules = sources_.rules();
  for (const Cached& cached : cache_) {
    if (cached.request.folder != folder || !NameStartsWith(prefix, cached.request.prefix, rules)) continue;
    const bool same_prefix = cached.request.prefix == prefix;
    if (!cached.listing) {
      if (same_prefix || cached.request.prefix.size() < prefix.size()) return nullptr;  // on its way
    } else if (same_prefix || cached.listing->whole) {
      return &*cached.listing;
    }
  }
  ListingRequest request{folder, prefix, kFolderBound};
  cache_.push_back({request, std::nullopt});
  sources_.List(std::move(request), *this);
  return nullptr;
}

void CompletionList::OnListed(const ListingRequest& request, FolderListing listing) {
  const auto cached =
      std::find_if(cache_.begin(), cache_.end(), [&](const Cached& c) { return !c.listing && c.request == request; });
  if (cached == cache_.end()) return;
  cached->listing = std::move(listing);
  if (!active_) return;
  const std::vector<Match> before = matches_;
  Find();
  if (matches_ != before && on_change_) on_change_();
}

void CompletionList::Find() {
  const std::string keep = selected_ >= 0 ? Selected()->line : std::string();
  matches_.clear();
  selected_ = -1;
  if (!active_) return;
  const CompletionRules& rules = sources_.rules();
  matches_ = LineMatches(text_, recall_.lines(), rules, NowInSeconds(), kMostShown);
  const TypedWord word = FindTypedWord(text_, rules);
  std::vector<Match> more;
  if (word.kind == TypedWord::Kind::Path) {
    const std::string_view typed_folder = std::string_view(text_).substr(word.start, word.name_start - word.start);
    if (const auto folder = ExpandFolder(typed_folder, rules, sources_)) {
      if (const FolderListing* listing = Listing(*folder, text_.substr(word.name_start))) {
        std::vector<const FolderEntry*> entries;
        for (const FolderEntry& entry : listing->entries) entries.push_back(&entry);
        more = EntryMatches(text_, word, *folder, entries, rules, kMostShown);
      }
    }
  } else if (word.kind == TypedWord::Kind::Name) {
    more = EntryMatches(text_, word, "", Programs(text_.substr(word.start)), rules, kMostShown);
  }
  for (Match& match : more) {
    if (matches_.size() >= kMostShown) break;
    const bool seen =
        std::any_of(matches_.begin(), matches_.end(), [&](const Match& m) { return m.line == match.line; });
    if (!seen && match.line != text_) matches_.push_back(std::move(match));
  }
  for (std::size_t i = 0; i < matches_.size() && !keep.empty(); ++i) {
    if (matches_[i].line == keep) selected_ = static_cast<int>(i);
  }
}

std::vector<const FolderEntry*> CompletionList::Programs(const std::string& prefix) {
  const CompletionRules& rules = sources_.rules();
  // Windows' own when PATHEXT is not set.
  const std::string extensions = sources_.Variable("PATHEXT").value_or(".COM;.EXE;.BAT;.CMD");
  std::vector<const FolderEntry*> programs;
  for (const std::string& folder : SearchPathFolders(sources_.ProgramSearchPath(), rules)) {
    const FolderListing* listing = Listing(folder, prefix);
    if (listing == nullptr) continue;
    for (const FolderEntry& entry : listing->entries) {
      if (IsProgram(entry, rules, extensions)) programs.push_back(&entry);
    }
  }
  if (!registered_) {
    registered_.emplace();
    for (std::string& name : sources_.RegisteredPrograms()) {
      registered_->push_back({std::move(name), FolderEntry::Kind::Program});
    }
  }
  for (const FolderEntry& entry : *registered_) programs.push_back(&entry);
  return programs;
}

}  // namespace quorvast
