// The desktop's applications in the completion list: after the lines run, before the
// programs, for a text that is no path; asked again each time the list opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/application_requests.h"
#include "command/completion_list.h"

namespace quorvast {
namespace {

// A system whose applications are read when the test answers.
class AppSources final : public CompletionSources, public ApplicationSource {
 public:
  const CompletionRules& rules() const override { return kLinuxCompletion; }
  std::optional<std::string> Variable(const std::string&) const override { return std::nullopt; }
  std::string HomeFolder() const override { return "/home/ann"; }
  std::string ProgramSearchPath() const override { return "/usr/bin"; }
  std::vector<std::string> RegisteredPrograms() const override { return {}; }
  void List(ListingRequest request, ListingReceiver& receiver) override {
    listed.emplace_back(std::move(request), &receiver);
  }
  void Forget(const ListingReceiver&) override {}
  void FoldersMayHaveChanged() override {}
  ApplicationSource* Applications() override { return this; }

  void Read(ApplicationsReceiver& receiver) override { reads.push_back(&receiver); }
  void Forget(const ApplicationsReceiver& receiver) override { std::erase(reads, &receiver); }

  void AnswerListings() {
    // Taken out before the loop, because an answer may make the list ask again; that request then
    // goes into the emptied `listed` and waits for the next call instead of growing the vector
    // being walked.
    auto pending = std::move(listed);
    for (auto& [request, receiver] : pending) {
      // Empty, whole and without a known time: each folder but /usr/bin counts as read to its end
      // with nothing in it.
      FolderListing listing{{}, true, 0, false};
      if (request.folder == "/usr/bin") listing.entries = {{"firefox-esr", FolderEntry::Kind::Program}};
      receiver->OnListed(request, std::move(listing));
    }
  }
  void AnswerReads(const std::vector<Application>& applications) {
    auto pending = std::move(reads);
    for (ApplicationsReceiver* receiver : pending) receiver->OnApplications(applications);
  }

  std::vector<std::pair<ListingRequest, ListingReceiver*>> listed;
  std::vector<ApplicationsReceiver*> reads;
};

Application App(const std::string& name, const std::string& generic, const std::string& line) {
  Application application;
  application.name = name;
  application.generic_name = generic;
  application.names = {name, generic};
  // Only the first of `names` is the application's own name; the generic one after it may match
  // too, but counts for less.
  application.proper_names = 1;
  application.line = line;
  return application;
}

class ApplicationListTest : public testing::Test {
 protected:
  ApplicationListTest() {
    list_.set_on_change([this] { ++changes_; });
  }

  AppSources sources_;
  Recall recall_;
  // Declared after the sources and the recall, so it is destroyed before them: it works on both in
  // place, as the tests change them after it is built.
  CompletionList list_{sources_, recall_};
  int changes_ = 0;
};

TEST_F(ApplicationListTest, OffersTheApplicationsBetweenTheLinesAndThePrograms) {
  EXPECT_TRUE(sources_.reads.empty());  // nothing is read before the box is shown
  list_.ReadAhead();
  ASSERT_EQ(sources_.reads.size(), 1u);
  recall_.Add("firefox-esr --private-window", 1);
  list_.Update("fire");
  sources_.AnswerListings();
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"firefox-esr --private-window", "firefox-esr"}));

  // What the listings' answers notified is not counted, so the 1 below is the applications'
  // arrival alone.
  changes_ = 0;
  sources_.AnswerReads({App("Firefox", "Web Browser", "/apps/firefox.desktop"),
                        App("Files", "File Manager", "/apps/files.desktop"),
                        App("Files", "Disk Usage", "/apps/baobab.desktop")});
  EXPECT_EQ(changes_, 1);  // the open list follows
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"firefox-esr --private-window", "Firefox", "firefox-esr"}));
  EXPECT_EQ(list_.Kinds(), (std::vector<MatchKind>{MatchKind::Line, MatchKind::Application, MatchKind::Program}));
  list_.Move(1);
  // From no selection, two steps down pass the line run and land on Firefox, whose line is its
  // desktop file and not the name shown.
  list_.Move(1);
  EXPECT_EQ(list_.Selected()->line, "/apps/firefox.desktop");

  list_.Update("fil");  // two of one name: each with its generic name
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"Files (Disk Usage)", "Files (File Manager)"}));
  list_.Update("/apps/fi");  // a path: its folder's entries, no applications
  EXPECT_TRUE(list_.ShownTexts().empty());
}

TEST_F(ApplicationListTest, AreAskedAgainEachTimeTheListOpens) {
  list_.ReadAhead();
  sources_.AnswerReads({App("Firefox", "Web Browser", "/apps/firefox.desktop")});
  list_.Update("f");
  EXPECT_EQ(sources_.reads.size(), 1u);  // the list opened
  sources_.AnswerReads({App("Firefox", "Web Browser", "/apps/firefox.desktop")});
  list_.Update("fi");
  list_.Update("fir");
  EXPECT_TRUE(sources_.reads.empty());  // still open
  list_.Close();
  // Nothing kept matches "g", yet typing it opens the list anew and asks; the answer then brings
  // Gimp.
  list_.Update("g");
  EXPECT_EQ(sources_.reads.size(), 1u);
  sources_.AnswerReads({App("Firefox", "Web Browser", "/apps/firefox.desktop"), App("Gimp", "", "/apps/gimp.desktop")});
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"Gimp"});  // installed meanwhile
}

}  // namespace
}  // namespace quorvast

namespace quorvast {
namespace {

struct CountingReceiver final : ApplicationsReceiver {
  void OnApplications(std::vector<Application> applications) override {
    // Counted apart from `last`, so that being handed an empty vector differs from not being
    // called.
    ++handed;
    last = std::move(applications);
  }
  int handed = 0;
  std::vector<Application> last;
};

// The calls go round in one order: Ask says whether a read is to start, UnlessStamp gives the
// stamp it may be checked against, Started marks it under way, and Ended takes its stamp and
// applications, or nullopt for unchanged, and says whether another read is due.
TEST(ApplicationRequestsTest, AnUnchangedReadAnswersOnlyThoseThatHaveTheApplications) {
  ApplicationRequests requests;
  CountingReceiver first;
  CountingReceiver second;
  ASSERT_TRUE(requests.Ask(first));
  EXPECT_EQ(requests.UnlessStamp(), std::nullopt);  // nothing handed yet: read in full
  requests.Started();
  EXPECT_FALSE(requests.Ended(7, std::vector<Application>(2)));
  EXPECT_EQ(first.handed, 1);

  // Asked while a read goes on: read for again, once it ends.
  ASSERT_TRUE(requests.Ask(first));
  requests.Started();
  EXPECT_FALSE(requests.Ask(first)) << "one read at a time";
  // This read found nothing new since stamp 7, but `first` asked while it went on and it could
  // have missed a change, so a second read is due, again checked against 7.
  EXPECT_TRUE(requests.Ended(7, std::nullopt));
  EXPECT_EQ(requests.UnlessStamp(), 7u);
  requests.Started();
  EXPECT_FALSE(requests.Ended(8, std::vector<Application>(1)));
  EXPECT_EQ(first.handed, 2) << "what changed after the read began";

  ASSERT_TRUE(requests.Ask(first));
  EXPECT_EQ(requests.UnlessStamp(), 8u);
  requests.Started();
  EXPECT_FALSE(requests.Ended(8, std::nullopt));
  EXPECT_EQ(first.handed, 2) << "unchanged: nothing handed";

  // A receiver that has nothing is read for in full.
  ASSERT_TRUE(requests.Ask(second));
  // `second` holds no applications, so an answer of "unchanged" would leave it empty; with it
  // waiting, stamp 8 cannot be used.
  EXPECT_EQ(requests.UnlessStamp(), std::nullopt);
  requests.Started();
  EXPECT_FALSE(requests.Ended(8, std::vector<Application>(3)));
  EXPECT_EQ(second.handed, 1);
  EXPECT_EQ(second.last.size(), 3u);

  requests.Forget(second);
  // The last full read carried stamp 8 as well, but `first` had not asked for it, so the stamp no
  // longer speaks for what `first` holds.
  ASSERT_TRUE(requests.Ask(first));
  EXPECT_EQ(requests.UnlessStamp(), std::nullopt) << "the first did not wait for the last read";
}

}  // namespace
}  // namespace quorvast
