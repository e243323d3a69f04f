// The folder-listing scheduler over threads that the test controls: a listing ends
// when the test hands it back, or never; the ticks come when the test says.
#include "command/listing_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fake_listing_threads.h"

namespace quorvast {
namespace {

using Kind = FolderEntry::Kind;

// Keeps what it is given in the order of the calls, with the request it answers. Parts and final
// listings both land here, so the size of got is the number of calls, not of finished listings.
struct Arrivals final : ListingReceiver {
  void OnListed(const ListingRequest& request, FolderListing listing) override {
    // Moved and not copied: the test that compares the address of the entries depends on the
    // storage passing through here untouched.
    got.push_back({request, std::move(listing)});
  }
  std::vector<std::string> Folders() const {
    std::vector<std::string> folders;
    for (const auto& [request, listing] : got) folders.push_back(request.folder);
    return folders;
  }
  std::vector<std::pair<ListingRequest, FolderListing>> got;
};

// The entries are all files, and the fields not named here keep their defaults, so a listing made
// here is neither a part nor "unchanged".
FolderListing Made(const std::vector<std::string>& names, bool whole = true) {
  FolderListing listing{{}, whole};
  for (const std::string& name : names) listing.entries.push_back({name, FolderEntry::Kind::File});
  return listing;
}

// Keeps the order of the entries, so comparing with it checks order as well as content, but not
// the kinds.
std::vector<std::string> Names(const FolderListing& listing) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : listing.entries) names.push_back(entry.name);
  return names;
}

// Must hold as many folders as the scheduler lists at once; HangEveryPlace asserts this, and the
// counts of 4 and 5 in the tests build on it.
const std::vector<std::string> kDeadFolders{"/mnt/a", "/mnt/b", "/mnt/c", "/mnt/d"};

class ListingSchedulerTest : public testing::Test {
 protected:
  ListingRequest Request(const std::string& folder, const std::string& prefix = "", bool programs = false) {
    // The 100 is the most entries wanted, well above what these tests hand back, so no listing is
    // cut unless a test gives a lower number.
    return {folder, prefix, 100, 0, programs};
  }
  // Asks for the dead folders for `hung`, and ticks until they are slow.
  void HangEveryPlace(bool tick_until_slow) {
    for (const std::string& folder : kDeadFolders) scheduler_.List(Request(folder), hung_);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(threads_.started.size(), ListingScheduler::kMostListed);
    // Does nothing when tick_until_slow is false: the places are then taken but the folders do not
    // yet count as slow, and the test ticks for itself.
    for (int i = 0; tick_until_slow && i < ListingScheduler::kTicksToSlow; ++i) scheduler_.Tick();
  }
  // Hands back the listing started `index`-th, holding `names`.
  void Hand(std::size_t index, const std::vector<std::string>& names, bool whole = true) {
    ASSERT_LT(index, threads_.started.size());
    // The id comes from the record of started threads, which keeps its entries, so a test can hand
    // the same listing back twice.
    scheduler_.Listed(threads_.started[index].first, Made(names, whole));
  }

  // Declared before the scheduler, which is constructed with it; members are built in the order of
  // their declaration.
  FakeThreads threads_;
  ListingScheduler scheduler_{threads_, kLinuxCompletion};
  Arrivals arrivals_;
  // Kept apart from arrivals_, so a test can tell answers for the dead folders from answers for
  // the folder it is about.
  Arrivals hung_;
};

// Follows a request from the queue to its answer: with four places taken it waits, after the
// second tick the four are slow and give up their places, and it starts as the fifth thread. Ticks
// are needed only while a listing that is not yet slow is out, so they stop once it is answered.
TEST_F(ListingSchedulerTest, FourFoldersThatNeverAnswerLeaveAHealthyOneToBeListed) {
  HangEveryPlace(false);
  scheduler_.List(Request("/home/ann"), arrivals_);
  EXPECT_EQ(threads_.started.size(), 4u) << "as many as are listed at once";
  EXPECT_TRUE(threads_.ticking);
  scheduler_.Tick();
  EXPECT_EQ(threads_.started.size(), 4u) << "one tick is not yet slow";
  scheduler_.Tick();
  ASSERT_EQ(threads_.started.size(), 5u) << "slow folders are left to their threads";
  EXPECT_EQ(threads_.started.back().second, Request("/home/ann"));
  Hand(4, {"notes.txt"});
  ASSERT_EQ(arrivals_.got.size(), 1u);
  EXPECT_EQ(Names(arrivals_.got[0].second), std::vector<std::string>{"notes.txt"});
  EXPECT_FALSE(threads_.ticking) << "with only slow folders left, nothing wakes the box";

  // Sets two requests side by side: /mnt/a has a thread out and must wait for it, while /home/ann
  // has finished and is started again at once.
  scheduler_.List(Request("/mnt/a", "x"), arrivals_);
  scheduler_.List(Request("/home/ann", "n"), arrivals_);
  EXPECT_EQ(threads_.StartedFolders(),
            (std::vector<std::string>{"/mnt/a", "/mnt/b", "/mnt/c", "/mnt/d", "/home/ann", "/home/ann"}))
      << "a slow folder is not asked again while its thread is out";
  EXPECT_TRUE(hung_.got.empty());
}

struct PrefixCase {
  const char* name;
  // The fields say how the later request relates to the first. If listed_after is set, answer is
  // also what the test hands back for the second listing.
  std::string later;                // the prefix asked while "h" is being listed
  bool whole;                       // whether the listing of "h" came whole
  std::vector<std::string> answer;  // what the later request gets from it
  bool listed_after;                // or: it is listed on its own once "h" is made
  // These defaults let the five cases about prefixes alone leave both flags out.
  bool programs_first = false;      // "h" listed telling programs from files
  bool programs_later = false;      // the later request asks for that
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class SameFolderTest : public ListingSchedulerTest, public testing::WithParamInterface<PrefixCase> {};

// Two requests for one folder share its listing when that listing can answer both. Otherwise the
// later one waits until the first is done and is then listed itself. Both ways the folder has no
// more than one thread at a time.
TEST_P(SameFolderTest, IsListedOnceAtATimeWhateverThePrefix) {
  const PrefixCase& c = GetParam();
  Arrivals later;
  const ListingRequest asked_later = Request("/", c.later, c.programs_later);
  scheduler_.List(Request("/", "h", c.programs_first), arrivals_);
  scheduler_.List(asked_later, later);
  // The same request from the same receiver a second time: it must not lead to a second answer.
  scheduler_.List(asked_later, later);
  ASSERT_EQ(threads_.started.size(), 1u) << "one listing of a folder at a time";
  // The third name starts with "h" but not with "ho", so it shows whether the listing was narrowed
  // for the longer prefix.
  Hand(0, {"home", "hosts", "hx"}, c.whole);
  ASSERT_EQ(arrivals_.got.size(), 1u);
  // Tells the two ways apart: either the first listing has already answered the later request, or
  // nothing has come yet and a second thread was started with exactly that request.
  if (c.listed_after) {
    EXPECT_TRUE(later.got.empty());
    ASSERT_EQ(threads_.started.size(), 2u);
    EXPECT_EQ(threads_.started[1].second, asked_later);
    Hand(1, c.answer);
  }
  ASSERT_EQ(later.got.size(), 1u) << "asked twice, answered once";
  EXPECT_EQ(later.got[0].first, asked_later);
  EXPECT_EQ(Names(later.got[0].second), c.answer);
  EXPECT_EQ(threads_.started.size(), c.listed_after ? 2u : 1u);
}

// A whole listing of "h" holds the names in "ho", so it can be narrowed; one cut short may lack
// some, so it answers just the same prefix. "x" and the empty prefix want names that "h" left out.
// A listing that tells programs from files can serve a request that does not ask for it, but not
// the other way round.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, SameFolderTest,
    testing::Values(PrefixCase{"LongerFromAWholeListing", "ho", true, {"home", "hosts"}, false},
                    PrefixCase{"SameFromACutListing", "h", false, {"home", "hosts", "hx"}, false},
                    PrefixCase{"LongerFromACutListing", "ho", false, {"home"}, true},
                    PrefixCase{"Other", "x", true, {"xdg"}, true},
                    PrefixCase{"Shorter", "", true, {"bin", "home"}, true},
                    PrefixCase{"FilesFromAListingOfPrograms", "ho", true, {"home", "hosts"}, false, true, false},
                    PrefixCase{"ProgramsFromAListingOfFiles", "ho", true, {"home"}, true, false, true}),
    [](const testing::TestParamInfo<PrefixCase>& param_info) { return std::string(param_info.param.name); });

// Three requests wait on one listing, which was started for the one carrying the time 7. Its
// "unchanged" has no entries, so it is of use just to that request. The other two are listed
// afterwards, one after the other, because neither prefix can be served in the meantime.
TEST_F(ListingSchedulerTest, AnUnchangedFolderAnswersOnlyTheRequestMadeAgainstItsTime) {
  Arrivals plain;
  ListingRequest checked = Request("/");
  checked.unless_changed_at = 7;
  ListingRequest checked_longer = Request("/", "h");
  checked_longer.unless_changed_at = 7;
  scheduler_.List(checked, arrivals_);
  scheduler_.List(Request("/"), plain);
  scheduler_.List(checked_longer, plain);
  ASSERT_EQ(threads_.started.size(), 1u);
  // No entries, whole, changed at 7, and marked unchanged.
  FolderListing unchanged{{}, true, 7, true};
  scheduler_.Listed(threads_.started[0].first, unchanged);
  ASSERT_EQ(arrivals_.got.size(), 1u);
  EXPECT_TRUE(arrivals_.got[0].second.unchanged);
  EXPECT_TRUE(plain.got.empty()) << "\"unchanged\" says nothing to one that has no listing to keep";
  ASSERT_EQ(threads_.started.size(), 2u);
  // The request keeps its time when it is started on its own, so that its listing could come back
  // as "unchanged" too.
  EXPECT_EQ(threads_.started[1].second, checked_longer) << "the newest first, read as its folder may say";
  Hand(1, {"home"});
  ASSERT_EQ(plain.got.size(), 1u);
  EXPECT_EQ(plain.got[0].first, checked_longer);
  EXPECT_FALSE(plain.got[0].second.unchanged);
  // A listing of "h" cannot answer the request for the empty prefix, which is why a third one
  // starts.
  ASSERT_EQ(threads_.started.size(), 3u);
  EXPECT_EQ(threads_.started[2].second, Request("/"));
}

TEST_F(ListingSchedulerTest, ForgottenRequestsAreNeitherListedNorAnswered) {
  HangEveryPlace(false);
  scheduler_.List(Request("/queued"), arrivals_);
  // Waits on a listing in flight, where /queued waits for a place, so Forget has to clear both
  // kinds of waiting request.
  scheduler_.List(Request("/mnt/a", "x"), arrivals_);
  scheduler_.Forget(arrivals_);
  scheduler_.Forget(hung_);
  // Ticks until the dead folders give up their places; /queued would start now if it were still in
  // the queue.
  for (int i = 0; i < ListingScheduler::kTicksToSlow; ++i) scheduler_.Tick();
  EXPECT_EQ(threads_.started.size(), 4u) << "the queued request is dropped";
  Hand(0, {"x1"});
  EXPECT_TRUE(arrivals_.got.empty());
  EXPECT_TRUE(hung_.got.empty());

  Arrivals next;
  // Forgetting the receiver did not end the thread listing /mnt/b, so the folder still counts as
  // being listed. The listing was for the empty prefix and comes whole, which lets it answer "y"
  // with y1 alone.
  scheduler_.List(Request("/mnt/b", "y"), next);
  EXPECT_EQ(threads_.started.size(), 4u) << "waits for the listing of it still in flight";
  Hand(1, {"y1", "z1"});
  ASSERT_EQ(next.got.size(), 1u) << "which answers it";
  EXPECT_EQ(Names(next.got[0].second), std::vector<std::string>{"y1"});
}

// The call to FoldersMayHaveChanged draws a line between the two requests. They are equal, so
// without it the single listing would answer both, and the second receiver would get names read
// before the change.
TEST_F(ListingSchedulerTest, AListingBegunBeforeFoldersChangedAnswersOnlyEarlierRequests) {
  Arrivals after;
  scheduler_.List(Request("/"), arrivals_);
  scheduler_.FoldersMayHaveChanged();
  scheduler_.List(Request("/"), after);
  ASSERT_EQ(threads_.started.size(), 1u);
  Hand(0, {"old"});
  EXPECT_EQ(arrivals_.got.size(), 1u);
  EXPECT_TRUE(after.got.empty());
  ASSERT_EQ(threads_.started.size(), 2u) << "listed anew";
  Hand(1, {"new"});
  ASSERT_EQ(after.got.size(), 1u);
  EXPECT_EQ(Names(after.got[0].second), std::vector<std::string>{"new"});
}

TEST_F(ListingSchedulerTest, ASlowFolderAnswersWhenItsThreadReturnsAndIsListedAgainAfter) {
  HangEveryPlace(true);
  EXPECT_FALSE(threads_.ticking);
  scheduler_.List(Request("/mnt/a", "x"), arrivals_);
  EXPECT_EQ(threads_.started.size(), 4u);
  // One return answers two receivers: the one that asked for the whole folder and the later one
  // with prefix "x", for which y1 is left out.
  Hand(0, {"x1", "y1"});
  ASSERT_EQ(arrivals_.got.size(), 1u);
  EXPECT_EQ(Names(arrivals_.got[0].second), std::vector<std::string>{"x1"});
  EXPECT_EQ(hung_.got.size(), 1u);
  // The thread is back, so the folder is no longer set aside: it takes a place again, and the
  // ticks resume to watch it.
  scheduler_.List(Request("/mnt/a", "q"), arrivals_);
  ASSERT_EQ(threads_.started.size(), 5u) << "no longer slow";
  EXPECT_EQ(threads_.started.back().second, Request("/mnt/a", "q"));
  EXPECT_TRUE(threads_.ticking);
}

TEST_F(ListingSchedulerTest, TheQueueIsBoundedAndTheOldestRequestDropped) {
  HangEveryPlace(false);
  // One more than the queue holds, so exactly one request must go.
  const std::size_t asked = ListingScheduler::kMostWanted + 1;
  for (std::size_t i = 0; i < asked; ++i) scheduler_.List(Request("/f" + std::to_string(i)), arrivals_);
  // Gives free the four places, which the four newest requests take: 4 dead folders and 4 new ones
  // make the 8 started threads.
  for (int i = 0; i < ListingScheduler::kTicksToSlow; ++i) scheduler_.Tick();
  ASSERT_EQ(threads_.started.size(), 8u);
  EXPECT_EQ(threads_.started[4].second, Request("/f" + std::to_string(asked - 1))) << "the newest first";
  // The size is read anew on each pass. Handing back a listing frees a place and starts a waiting
  // request, so started grows while the loop runs, and it ends when the queue is empty.
  for (std::size_t i = kDeadFolders.size(); i < threads_.started.size(); ++i) Hand(i, {"x"});
  EXPECT_EQ(arrivals_.got.size(), ListingScheduler::kMostWanted);
  const std::vector<std::string> started = threads_.StartedFolders();
  EXPECT_EQ(std::count(started.begin(), started.end(), "/f0"), 0) << "the oldest is dropped";
  EXPECT_EQ(std::count(started.begin(), started.end(), "/f1"), 1);
}

TEST_F(ListingSchedulerTest, IgnoresIdsNotInFlightAndGoesOnWithoutAThread) {
  scheduler_.List(Request("/"), arrivals_);
  // An id that was not given out must leave the real listing in flight, which the next Hand then
  // ends as usual.
  scheduler_.Listed(threads_.started[0].first + 1, Made({"forged"}));
  EXPECT_TRUE(arrivals_.got.empty());
  Hand(0, {"home"});
  // The same id again: it was finished by the first Hand, so the second one changes nothing.
  Hand(0, {"again"});
  ASSERT_EQ(arrivals_.got.size(), 1u);
  EXPECT_EQ(Names(arrivals_.got[0].second), std::vector<std::string>{"home"});

  // With no thread to be had, the request is given up and no ticks are left running for it. Once
  // threads can start again, /later is the only new one, which shows that /none was not kept.
  threads_.refuse = true;
  scheduler_.List(Request("/none"), arrivals_);
  EXPECT_FALSE(threads_.ticking);
  threads_.refuse = false;
  scheduler_.List(Request("/later"), arrivals_);
  EXPECT_EQ(threads_.StartedFolders(), (std::vector<std::string>{"/", "/later"}))
      << "a request with no thread to be had is dropped, not tried again and again";
}

// A receiver that asks for its folder again while it gets a listing.
struct AsksAgain final : ListingReceiver {
  AsksAgain(ListingScheduler& on, ListingRequest request) : scheduler(on), again(std::move(request)) {}
  void OnListed(const ListingRequest&, FolderListing listing) override {
    got.push_back(std::move(listing));
    // Calls the scheduler from inside its own callback, so List must cope with being entered while
    // an answer is handed out. Asking on the first listing alone keeps this from going on for
    // ever.
    if (got.size() == 1) scheduler.List(again, *this);
  }
  ListingScheduler& scheduler;
  ListingRequest again;
  std::vector<FolderListing> got;
};

TEST_F(ListingSchedulerTest, TheListingOfTheOneRequestItWasMadeForIsHandedOverNotCopied) {
  scheduler_.List(Request("/usr/bin"), arrivals_);
  FolderListing made = Made({"awk", "bash"});
  // Moving a vector keeps its storage, so an equal address at the end shows that no step on the
  // way copied the entries.
  const FolderEntry* storage = made.entries.data();
  scheduler_.Listed(threads_.started[0].first, std::move(made));
  ASSERT_EQ(arrivals_.got.size(), 1u);
  EXPECT_EQ(arrivals_.got[0].second.entries.data(), storage) << "the names themselves, not a copy";
  EXPECT_EQ(Names(arrivals_.got[0].second), (std::vector<std::string>{"awk", "bash"}));
}

// The new request for "b" arrives while the listing is being delivered. That listing holds bash,
// but its entries have been moved to the receiver, so the request must start a thread of its own
// and not be answered from an emptied listing.
TEST_F(ListingSchedulerTest, AReceiverAskingAgainOnAListingHandedOverIsListedAnew) {
  AsksAgain asks(scheduler_, Request("/usr/bin", "b"));
  scheduler_.List(Request("/usr/bin"), asks);
  Hand(0, {"awk", "bash"});
  ASSERT_EQ(asks.got.size(), 1u) << "nothing is left of the listing to answer it";
  ASSERT_EQ(threads_.started.size(), 2u);
  EXPECT_EQ(threads_.started[1].second, Request("/usr/bin", "b"));
  Hand(1, {"bash"});
  ASSERT_EQ(asks.got.size(), 2u);
  EXPECT_EQ(Names(asks.got[1]), std::vector<std::string>{"bash"});
}

// Parts add up inside the scheduler and are handed on when the total has at least doubled since
// the last time. Here 2 names are handed on, 3 are not, 4 are, and the end brings 5, which makes
// three calls. A part goes to requests that the final listing is sure to answer; the others wait
// for the end or for a listing of their own.
TEST_F(ListingSchedulerTest, PartsReachTheRequestsTheWholeListingAnswersAsItIsAndTheEndHoldsThemAll) {
  Arrivals cut;        // the same prefix, a lower bound: its parts are cut to it
  Arrivals longer;     // a longer prefix: answered by the end, when it is whole
  Arrivals programs;   // programs told from files, which the listing does not
  Arrivals forgetful;  // forgets after its first part
  scheduler_.List(Request("/big"), arrivals_);
  scheduler_.List({"/big", "", 2}, cut);
  scheduler_.List(Request("/big", "b"), longer);
  scheduler_.List(Request("/big", "", true), programs);
  scheduler_.List(Request("/big"), forgetful);
  ASSERT_EQ(threads_.started.size(), 1u) << "one listing of the folder";
  const ListingId id = threads_.started[0].first;

  scheduler_.ListedPart(id, {{"a1", Kind::File}, {"b1", Kind::Folder}});
  // Forgets between two parts, so the receiver must keep the single part it had and get neither
  // the next nor the end.
  scheduler_.Forget(forgetful);
  scheduler_.ListedPart(id, {});                    // nothing read: nothing handed
  scheduler_.ListedPart(id, {{"a2", Kind::File}});  // not yet twice the part before: kept for the next
  scheduler_.ListedPart(id, {{"b2", Kind::File}});
  // Hands back just the last name; the scheduler has to put the earlier parts in front of it.
  scheduler_.Listed(id, Made({"a3"}));

  ASSERT_EQ(arrivals_.got.size(), 3u);
  EXPECT_EQ(Names(arrivals_.got[0].second), (std::vector<std::string>{"a1", "b1"}));
  EXPECT_EQ(Names(arrivals_.got[1].second), (std::vector<std::string>{"a1", "b1", "a2", "b2"}))
      << "each part holds the one before, in the order read";
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}}) {
    EXPECT_TRUE(arrivals_.got[i].second.more);
    EXPECT_FALSE(arrivals_.got[i].second.whole);
  }
  EXPECT_EQ(Names(arrivals_.got[2].second), (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3"}));
  EXPECT_TRUE(arrivals_.got[2].second.whole);
  EXPECT_FALSE(arrivals_.got[2].second.more);
  // The second entry came in the first part as a folder, so kinds survive the joining of the
  // parts.
  EXPECT_EQ(arrivals_.got[2].second.entries[1].kind, Kind::Folder);

  ASSERT_EQ(cut.got.size(), 3u);
  EXPECT_EQ(Names(cut.got[0].second), (std::vector<std::string>{"a1", "b1"}));
  EXPECT_EQ(Names(cut.got[2].second), (std::vector<std::string>{"a1", "b1"}));
  // The listing was whole, but this request took 2 of its 5 names, so its own copy must not claim
  // to be.
  EXPECT_FALSE(cut.got[2].second.whole);
  ASSERT_EQ(longer.got.size(), 1u) << "no part: the end might not have answered it";
  EXPECT_EQ(Names(longer.got[0].second), (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(forgetful.got.size(), 1u);
  EXPECT_TRUE(programs.got.empty());
  ASSERT_EQ(threads_.started.size(), 2u) << "programs are listed apart";
  EXPECT_EQ(threads_.started[1].second, Request("/big", "", true));
}

// The rule for finished listings holds for parts as well: the request made after the change gets
// neither the part nor the end, and a new thread is started for it.
TEST_F(ListingSchedulerTest, PartsAnswerNoRequestMadeAfterFoldersChanged) {
  scheduler_.List(Request("/big"), hung_);
  scheduler_.FoldersMayHaveChanged();
  scheduler_.List(Request("/big"), arrivals_);
  scheduler_.ListedPart(threads_.started[0].first, {{"a1", Kind::File}});
  EXPECT_EQ(hung_.got.size(), 1u);
  EXPECT_TRUE(arrivals_.got.empty());
  Hand(0, {"a2"});
  ASSERT_EQ(hung_.got.size(), 2u);
  EXPECT_EQ(Names(hung_.got[1].second), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_TRUE(arrivals_.got.empty());
  ASSERT_EQ(threads_.started.size(), 2u) << "listed anew";
}

// A part coming in does not start the count of ticks again, so the folder loses its place at the
// usual tick and the healthy one can start.
TEST_F(ListingSchedulerTest, AFolderReadInPartsIsStillSetAsideWhenSlow) {
  HangEveryPlace(false);
  scheduler_.ListedPart(threads_.started[0].first, {{"a1", Kind::File}});
  for (int i = 0; i < ListingScheduler::kTicksToSlow; ++i) scheduler_.Tick();
  scheduler_.List(Request("/home/ann"), arrivals_);
  EXPECT_EQ(threads_.started.size(), 5u) << "a folder that takes its time in parts is slow too";
  ASSERT_EQ(hung_.got.size(), 1u);
  // Being set aside does not lose what was read: the end still joins a1 from the earlier part with
  // a2.
  Hand(0, {"a2"});
  ASSERT_EQ(hung_.got.size(), 2u);
  EXPECT_EQ(Names(hung_.got[1].second), (std::vector<std::string>{"a1", "a2"}));
}

}  // namespace
}  // namespace quorvast
