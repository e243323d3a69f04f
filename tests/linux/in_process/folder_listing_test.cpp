// Folders listed for the completion list on Linux: what each entry is, the typed
// name and the bound, and listings that arrive through FLTK's loop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "fltk/completion_sources.h"
#include "shared/listings_through_the_loop.h"
#include "support/event_loop.h"
#include "support/records.h"

namespace quorvast::testing_support {
namespace {

using Kind = FolderEntry::Kind;

// The text is the same for both sorts, so only the mode tells a program from a file. The mode is
// set with chmod because the one given at creation is cut by the umask.
void MakeFile(const std::filesystem::path& path, bool executable) {
  std::ofstream(path) << "#!/bin/sh\n";
  chmod(path.c_str(), executable ? 0755 : 0644);
}

// A folder is read in no promised order, so the entries are sorted by name before they are
// compared with a fixed list. The argument is a copy, and the caller's listing keeps its order.
std::vector<FolderEntry> Sorted(std::vector<FolderEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

TEST(FolderListingTest, TellsFoldersProgramsAndFilesByWhatLinksName) {
  const TempFolder folder;
  const auto& at = folder.path();
  std::filesystem::create_directory(at / "adir");
  MakeFile(at / "aprog", true);
  MakeFile(at / "afile", false);
  // This name does not begin with the typed "a", so it must be missing from both listings.
  MakeFile(at / "other", true);
  symlink((at / "adir").c_str(), (at / "alink-dir").c_str());
  symlink((at / "aprog").c_str(), (at / "alink-prog").c_str());
  // The target is never made. The link is still listed, as a file, and not dropped.
  symlink((at / "nothing").c_str(), (at / "alink-dangling").c_str());
  symlink((at / "alink-dir").c_str(), (at / "alink-link-dir").c_str());
  // The pipe has the executable bits but is no regular file, so it stays a file even when programs
  // are asked for.
  ASSERT_EQ(mkfifo((at / "afifo").c_str(), 0755), 0);
  // Programs told apart when asked for, at a call a file; else only the folders.
  const struct {
    bool programs;
    Kind program;
  } cases[] = {{true, Kind::Program}, {false, Kind::File}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programs ? "programs" : "folders only");
    const FolderListing listing = fltk::ListFolder({at.string(), "a", 100, 0, c.programs});
    EXPECT_TRUE(listing.whole);
    EXPECT_EQ(Sorted(listing.entries), (std::vector<FolderEntry>{{"adir", Kind::Folder},
                                                                 {"afifo", Kind::File},
                                                                 {"afile", Kind::File},
                                                                 {"alink-dangling", Kind::File},
                                                                 {"alink-dir", Kind::Folder},
                                                                 {"alink-link-dir", Kind::Folder},
                                                                 {"alink-prog", c.program},
                                                                 {"aprog", c.program}}));
  }
  // Each name in the folder is in small letters, so a capital A matches none.
  EXPECT_TRUE(fltk::ListFolder({at.string(), "A", 100}).entries.empty()) << "case matters";
  const FolderListing missing = fltk::ListFolder({(at / "missing").string(), "", 100});
  // A folder that is not there gives the same answer as an empty one: nothing in it, and the
  // listing complete.
  EXPECT_TRUE(missing.whole);
  EXPECT_TRUE(missing.entries.empty());
}

TEST(FolderListingTest, AnUnchangedFolderIsNotReadAgainAndOneJustChangedIsReadEachTime) {
  const TempFolder folder;
  const auto& at = folder.path();
  MakeFile(at / "one", false);
  const ListingRequest request{at.string(), "", 100};
  // A second change could fall within the same tick of the clock and leave the time as it was.
  // Zero therefore stands for no time to compare with, and such a folder is read again.
  EXPECT_EQ(fltk::ListFolder(request).changed_at, 0) << "changed just now: its time tells nothing yet";
  // The two values are the access and the modification time, both set far enough back for the
  // folder to count as settled.
  timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, at.c_str(), long_ago, 0), 0);
  const FolderListing first = fltk::ListFolder(request);
  // The time is in nanoseconds: 1,000,000,000 seconds times 1,000,000,000 is 10^18, which fits in
  // 64 bits. The first factor is made 64 bits wide because the product would overflow an int.
  EXPECT_EQ(first.changed_at, std::int64_t{1000000000} * 1000000000);
  ListingRequest again = request;
  again.unless_changed_at = first.changed_at;
  const FolderListing unchanged = fltk::ListFolder(again);
  EXPECT_TRUE(unchanged.unchanged);
  EXPECT_TRUE(unchanged.entries.empty()) << "not read";
  // Making a file inside a folder moves the folder's own modification time, so the time kept in
  // the request no longer matches and the folder is read.
  MakeFile(at / "two", false);
  const FolderListing changed = fltk::ListFolder(again);
  EXPECT_FALSE(changed.unchanged);
  EXPECT_EQ(changed.entries.size(), 2u);
  // A folder that cannot be found is not reported as unchanged, even when a time from an earlier
  // listing is given.
  EXPECT_FALSE(fltk::ListFolder({"/nonexistent-quorvast-folder", "", 100, first.changed_at}).unchanged);
}

TEST(FolderListingTest, StopsAtTheBound) {
  const TempFolder folder;
  // The files are f0 to f29, ten more than the first bound below.
  for (int i = 0; i < 30; ++i) MakeFile(folder.path() / ("f" + std::to_string(i)), false);
  const FolderListing cut = fltk::ListFolder({folder.path().string(), "f", 20});
  EXPECT_EQ(cut.entries.size(), 20u);
  EXPECT_FALSE(cut.whole);
  // The matches fill the bound exactly and the listing still counts as whole, so a full list alone
  // is no sign of a cut. Only names that match count towards the bound, since the folder holds 30.
  const FolderListing exact = fltk::ListFolder({folder.path().string(), "f1", 11});  // f1, f10 to f19
  EXPECT_EQ(exact.entries.size(), 11u);
  EXPECT_TRUE(exact.whole);
}

// On systems where /bin is a link to /usr/bin, both stand on the search path and hold the same
// programs. Only the one that comes first there lists them, so that each is offered once.
TEST(FolderListingTest, AFolderOfTheSearchPathThatIsAnEarlierOneListsNoProgramsOfItsOwn) {
  const TempFolder folder;
  const auto& at = folder.path();
  std::filesystem::create_directory(at / "usr-bin");
  MakeFile(at / "usr-bin" / "prog", true);
  symlink((at / "usr-bin").c_str(), (at / "bin").c_str());
  std::filesystem::create_directory(at / "other");
  // The same name in a folder that is really another one shows that folders are compared, not
  // their contents.
  MakeFile(at / "other" / "prog", true);
  const std::string real = (at / "usr-bin").string();
  const std::string link = (at / "bin").string();
  const std::string other = (at / "other").string();
  const std::vector<FolderEntry> prog{{"prog", Kind::Program}};
  const struct {
    std::string search_path;
    std::string folder;
    bool programs;
    std::vector<FolderEntry> listed;
  } cases[] = {
      {real + ":" + link, link, true, {}},    // found in the first already
      {real + ":" + link, real, true, prog},  // the first is listed
      {link + ":" + real, real, true, {}},    // whichever name comes first
      {link + ":" + real, link, true, prog},
      {real + ":" + link, link + "/", true, prog},  // a typed path, whatever it names
      {real + ":" + link, link, false, prog},       // not asked for programs
      {other + ":" + link, link, true, prog},       // another folder with the same names
      {real + ":" + link + ":" + real, link, true, {}},
      {"", link, true, prog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search_path + " listing " + c.folder);
    const FolderListing listing = fltk::ListFolder({c.folder, "", 100, 0, c.programs}, c.search_path);
    EXPECT_TRUE(listing.whole);
    // Without programs asked for, the entry comes back as a file and would not equal the expected
    // one, so only the number of entries is compared.
    if (c.programs) {
      EXPECT_EQ(listing.entries, c.listed);
    } else {
      EXPECT_EQ(listing.entries.size(), c.listed.size());
    }
  }
}

TEST(FolderListingTest, ArrivesThroughTheLoopNeverInsideTheCall) {
  const TempFolder folder;
  std::vector<std::string> folders;
  // Each folder holds a single file, and there are ten of them so that several listings are under
  // way together.
  for (int i = 0; i < 10; ++i) {
    folders.push_back((folder.path() / std::to_string(i)).string());
    std::filesystem::create_directory(folders.back());
    MakeFile(folders.back() + "/one", false);
  }
  fltk::PosixCompletionSources sources;
  // The shared check knows nothing of FLTK; it is handed PumpUntil as the way to turn the loop
  // until its condition holds.
  ExpectListedThroughTheLoop(sources, folders, [](const std::function<bool()>& done) { return PumpUntil(done); });
}

}  // namespace
}  // namespace quorvast::testing_support
