// Folders listed for the completion list on Windows: folders told from files, the
// typed name matched without regard to case, the bound, and a missing folder; and
// listings that come back through the listing window, which ignores what it did not
// send.
#include <algorithm>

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

}  // namespace
}  // namespace quorvast::testing_support
