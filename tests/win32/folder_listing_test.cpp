// Folders listed for the completion list on Windows: folders told from files, the
// typed name matched without regard to case, the bound, and a missing folder.
#include <algorithm>

#include "platform/win32/completion_sources.h"
#include "support/box_fixture.h"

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

}  // namespace
}  // namespace quorvast::testing_support
