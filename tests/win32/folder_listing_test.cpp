// Folders listed for the completion list on Windows: folders told from files, the
// typed name matched without regard to case, the bound, and a missing folder;
// listings that come back through the listing window, which ignores what it did not
// send; and a large folder, which comes in parts and fills the list as it is read.
#include <algorithm>
#include <fstream>

#include "shared/listings_through_the_loop.h"
#include "support/box_fixture.h"
#include "win32/completion_sources.h"

namespace quorvast::testing_support {
namespace {

using Kind = FolderEntry::Kind;

TEST(FolderListingTest, FoldersFilesCaseAndTheBound) {
  const TempFolder folder;
  std::filesystem::create_directory(folder.path() / L"Alpha");
  for (const wchar_t* name : {L"alps.TXT", L"beta.txt", L"\u00e9t\u00e9.txt"})
    std::ofstream(folder.path() / name) << "x";
  for (int i = 0; i < 30; ++i) std::ofstream(folder.path() / (L"f" + std::to_wstring(i))) << "x";
  const std::string at = win32::Narrow(folder.path().wstring());

  FolderListing listing = win32::ListFolder({at, "AL", 100});
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_TRUE(listing.whole);
  EXPECT_EQ(listing.entries, (std::vector<FolderEntry>{{"Alpha", Kind::Folder}, {"alps.TXT", Kind::File}}));
  EXPECT_EQ(win32::ListFolder({at + "\\", "\u00e9", 100}).entries,
            (std::vector<FolderEntry>{{"\u00e9t\u00e9.txt", Kind::File}}));

  const FolderListing cut = win32::ListFolder({at, "f", 20});
  EXPECT_EQ(cut.entries.size(), 20u);
  EXPECT_FALSE(cut.whole);
  const FolderListing missing = win32::ListFolder({at + "\\missing", "", 100});
  EXPECT_TRUE(missing.whole);
  EXPECT_TRUE(missing.entries.empty());
}

using ListingWindowTest = BoxTest;  // for the window class and the loop

TEST_F(ListingWindowTest, ArrivesThroughTheLoopAndIgnoresMessagesItDidNotSend) {
  std::vector<std::string> folders;
  for (int i = 0; i < 10; ++i) {
    const std::filesystem::path folder = folder_.path() / std::to_wstring(i);
    std::filesystem::create_directory(folder);
    std::ofstream(folder / L"one") << "x";
    folders.push_back(win32::Narrow(folder.wstring()));
  }
  win32::Win32CompletionSources sources(win32::kListingsClass);
  ASSERT_NE(sources.hwnd_, nullptr);
  ExpectListedThroughTheLoop(
      sources, folders, [&](const std::function<bool()>& done) { return PumpUntil(done); },
      [&] {
        // What any process could post: ids of no listing, with junk beside them.
        for (const WPARAM id : {WPARAM{0}, WPARAM{5000}, ~WPARAM{0}}) {
          ASSERT_TRUE(PostMessageW(sources.hwnd_, win32::kListedMessage, id, LPARAM{8}));
        }
      });
}

// A folder of `count` files n0000, n0001, ...
void MakeNumberedFiles(const std::filesystem::path& folder, int count) {
  std::filesystem::create_directory(folder);
  for (int i = 0; i < count; ++i) {
    std::wstring name = std::to_wstring(i);
    name.insert(0, 4 - name.size(), L'0');
    std::ofstream(folder / (L"n" + name)) << "x";
  }
}

TEST_F(ListingWindowTest, ALargeFolderComesInPartsThatEachHoldTheOneBefore) {
  const std::filesystem::path big = folder_.path() / L"big";
  MakeNumberedFiles(big, 1000);
  win32::Win32CompletionSources sources(win32::kListingsClass);
  Arrivals arrivals;
  sources.List({win32::Narrow(big.wstring()), "", 5000}, arrivals);
  ASSERT_TRUE(PumpUntil([&] { return !arrivals.listings.empty() && !arrivals.listings.back().more; }));
  ASSERT_GE(arrivals.listings.size(), 2u) << "a part before the end";
  const FolderListing& whole = arrivals.listings.back();
  EXPECT_TRUE(whole.whole);
  EXPECT_EQ(whole.entries.size(), 1000u);
  for (std::size_t i = 0; i + 1 < arrivals.listings.size(); ++i) {
    const std::vector<FolderEntry>& part = arrivals.listings[i].entries;
    EXPECT_TRUE(arrivals.listings[i].more);
    ASSERT_LT(part.size(), whole.entries.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.entries.begin())) << "in the order read, kept";
  }
}

TEST_F(ListingWindowTest, TheBoxShowsALargeFoldersFirstEntriesWhileItIsReadAndEndsWithAllOfThem) {
  const std::filesystem::path big = folder_.path() / L"big";
  MakeNumberedFiles(big, 1000);
  // The toolkit's own, which the box lists with.
  const auto& sources = static_cast<const win32::Win32CompletionSources&>(toolkit_.real().completion_sources());
  Paste(big.wstring() + L"\\");  // at once: typing would read the folder ahead, once its name is whole
  ASSERT_TRUE(PumpUntil([&] { return !MatchListEntries(box().match_list()).empty(); }));
  EXPECT_TRUE(sources.reading_in_steps()) << "the list is shown before the folder is read to its end";
  const std::vector<std::string> first = MatchListEntries(box().match_list());
  ASSERT_TRUE(PumpUntil([&] { return !sources.reading_in_steps(); }));
  const std::vector<std::string> filled = MatchListEntries(box().match_list());
  ASSERT_GE(filled.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), filled.begin())) << "what was shown keeps its place";
  Type(L"n099");
  ASSERT_TRUE(PumpUntil([&] { return MatchListEntries(box().match_list()).size() == 10u; }));
  EXPECT_EQ(MatchListEntries(box().match_list()).front(), "n0990") << "read to its end";
}

}  // namespace
}  // namespace quorvast::testing_support
