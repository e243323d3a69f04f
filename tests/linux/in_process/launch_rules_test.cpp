// The rules by which the shell tells programs, documents and addresses apart, and
// the reading of a resolution from the Xft.dpi resource.
#include <gtest/gtest.h>

#include "fltk/screen.h"
#include "posix/launch.h"
#include "support/records.h"

namespace quorvast::testing_support {
namespace {

// Two tables and one file search pin down these rules. Each table row pairs a text with its
// expected answer, and its parameterised test runs once per row, printing the text when an address
// check fails. The search between them works on real temporary folders, so it meets actual execute
// permissions and a real directory.
struct SchemeCase {
  const char* file;
  bool is_address;
};

class AddressScheme : public testing::TestWithParam<SchemeCase> {};

TEST_P(AddressScheme, NeedsALetterThenSchemeCharactersAndAColon) {
  EXPECT_EQ(posix::HasAddressScheme(GetParam().file), GetParam().is_address) << GetParam().file;
}

// A lone letter before the colon is no scheme, which keeps drive letters out: "c:" is refused
// where "ab:" passes. After the first letter '+', '-' and '.' are accepted, an underscore or a
// blank is not.
INSTANTIATE_TEST_SUITE_P(Table, AddressScheme,
                         testing::Values(SchemeCase{"https://example.com", true}, SchemeCase{"mailto:a@b", true},
                                         SchemeCase{"file:///tmp", true}, SchemeCase{"svn+ssh://host", true},
                                         SchemeCase{"x-y.z:rest", true}, SchemeCase{"ab:", true},
                                         SchemeCase{"C:\\Windows", false}, SchemeCase{"c:", false},
                                         SchemeCase{"1http://x", false}, SchemeCase{"-a:b", false},
                                         SchemeCase{"ht tp://x", false}, SchemeCase{"ht_tp://x", false},
                                         SchemeCase{"/usr/bin:x", false}, SchemeCase{"notepad", false},
                                         SchemeCase{":x", false}, SchemeCase{"", false}));

TEST(FindOnPath, TakesTheFirstExecutableFileInTheListedFolders) {
  const ProgramFolder first;
  const ProgramFolder second;
  first.AddFile("tool", "not executable\n", false);
  second.AddFile("tool", "#!/bin/sh\n", true);
  // The doubled colon leaves an empty entry in the list, which the search must get past to reach
  // the second folder.
  const std::string path = first.path().string() + "::" + second.path().string();
  EXPECT_EQ(posix::FindOnPath("tool", path), (second.path() / "tool").string());
  EXPECT_EQ(posix::FindOnPath("missing", path), std::nullopt);
  EXPECT_EQ(posix::FindOnPath("", path), std::nullopt);
  EXPECT_EQ(posix::FindOnPath("sub/tool", path), std::nullopt) << "a name with a slash is a path";
  // Folders normally carry execute permission too, so a test of that alone would take this one for
  // a program.
  std::filesystem::create_directory(first.path() / "folder");
  EXPECT_EQ(posix::FindOnPath("folder", first.path().string()), std::nullopt) << "a folder is no program";
}

struct DpiText {
  const char* text;
  std::optional<int> dpi;
};

class XftDpiText : public testing::TestWithParam<DpiText> {};

TEST_P(XftDpiText, IsARoundedPositiveNumber) { EXPECT_EQ(fltk::ParseDpi(GetParam().text), GetParam().dpi); }

// Blanks and tabs around the number are allowed, other text after it is not. Fractions round to
// the nearest whole: 191.6 gives 192. C's strtod would accept "nan" and "inf", yet both must give
// no resolution.
INSTANTIATE_TEST_SUITE_P(Table, XftDpiText,
                         testing::Values(DpiText{"96", 96}, DpiText{" 120 ", 120}, DpiText{"\t144\t", 144},
                                         DpiText{"191.6", 192}, DpiText{"95.5", 96}, DpiText{"1", 1},
                                         DpiText{"0", std::nullopt}, DpiText{"-96", std::nullopt},
                                         DpiText{"", std::nullopt}, DpiText{"many", std::nullopt},
                                         DpiText{"96dpi", std::nullopt}, DpiText{"nan", std::nullopt},
                                         DpiText{"inf", std::nullopt}));

}  // namespace
}  // namespace quorvast::testing_support
