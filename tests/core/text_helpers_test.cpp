// The small text helpers that the settings, the hotkey, the completion and the
// launch share: what each trim takes away, the ASCII-only case, a search path's
// folders on each system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/ascii_case.h"
#include "text/search_path.h"
#include "text/trim.h"

namespace quorvast {
namespace {

// The three trims take away ever more at both ends: TrimSpaces the space, TrimSpacesAndTabs also
// the tab, TrimBlanks also the vertical tab and the form feed. A blank between letters stays.
struct TrimCase {
  const char* name;
  std::string text;
  std::string spaces;           // TrimSpaces
  std::string spaces_and_tabs;  // TrimSpacesAndTabs
  std::string blanks;           // TrimBlanks
};

// googletest finds this by the argument's namespace, so it has to stay beside the type. Without it
// a failing row would be printed as raw bytes.
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, TakesAwayItsOwnBlanksOnly) {
  const TrimCase& c = GetParam();
  EXPECT_EQ(TrimSpaces(c.text), c.spaces);
  EXPECT_EQ(TrimSpacesAndTabs(c.text), c.spaces_and_tabs);
  EXPECT_EQ(TrimBlanks(c.text), c.blanks);
}

// The NUL row passes lengths, because a std::string built from a bare literal ends at its first
// NUL: with the 4, the text is a space, NUL, 'a' and a space. The bytes C2 A0 are the UTF-8
// no-break space, which none of the trims may take for a blank. The row names become parts of test
// names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, TrimTest,
    testing::Values(TrimCase{"Empty", "", "", "", ""}, TrimCase{"SpacesOnly", "   ", "", "", ""},
                    TrimCase{"Spaces", "  a b  ", "a b", "a b", "a b"},
                    TrimCase{"Tabs", "\t a \t", "\t a \t", "a", "a"}, TrimCase{"TabsOnly", "\t\t", "\t\t", "", ""},
                    TrimCase{"VerticalTabAndFormFeed", "\v\fa\f\v", "\v\fa\f\v", "\v\fa\f\v", "a"},
                    TrimCase{"LineBreaksStay", " \r\na\r\n ", "\r\na\r\n", "\r\na\r\n", "\r\na\r\n"},
                    TrimCase{"NulStays", std::string(" \0a ", 4), std::string("\0a", 2), std::string("\0a", 2),
                             std::string("\0a", 2)},
                    TrimCase{"NonAsciiStays", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0",
                             "\xC2\xA0x\xC2\xA0"}),
    [](const testing::TestParamInfo<TrimCase>& param_info) { return std::string(param_info.param.name); });

struct CaseCase {
  const char* name;
  std::string a;
  std::string b;
  bool equal;
};

void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.name; }

class AsciiCaseTest : public testing::TestWithParam<CaseCase> {};

// Compares both ways round, so that a fold applied to one side alone would show.
TEST_P(AsciiCaseTest, FoldsTheAsciiLettersOnly) {
  const CaseCase& c = GetParam();
  EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
  EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal);
}

// In "@[" against "`{" each pair differs by 0x20 (0x40 and 0x60, 0x5B and 0x7B), just as 'A' and
// 'a' do, so a fold that merely ignores that bit would fail here. The second bytes of the accented
// letters, 89 and A9, differ by 0x20 as well and must stay different.
INSTANTIATE_TEST_SUITE_P(
    Names, AsciiCaseTest,
    testing::Values(CaseCase{"Empty", "", "", true}, CaseCase{"Same", "Cmdline", "Cmdline", true},
                    CaseCase{"Case", "CmdLine", "cMDLINE", true}, CaseCase{"Longer", "ctrl", "ctrl+", false},
                    CaseCase{"EdgesOfTheAlphabet", "AZ", "az", true},
                    CaseCase{"BesideTheLetters", "@[", "`{", false},  // one below 'A'/'a', one above 'Z'/'z'
                    CaseCase{"NonAsciiUnfolded", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false},
                    CaseCase{"NonAsciiBesideFoldedAscii", "\xC3\xA9T", "\xC3\xA9t", true}),
    [](const testing::TestParamInfo<CaseCase>& param_info) { return std::string(param_info.param.name); });

// The counter is an int, since a char could not reach 256 and the loop would not end. For 'M', 77,
// the expected byte is 77 + 32 = 109, 'm'; a byte outside 'A' to 'Z' comes back as it was.
TEST(AsciiLower, EveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const char expected = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : c;
    EXPECT_EQ(AsciiLower(c), expected) << byte;
  }
}

struct PathCase {
  const char* name;
  std::string path;
  char separator;
  SearchPathForm form;
  std::vector<std::string> folders;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class SearchPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SearchPathTest, ListsTheFoldersInOrder) {
  const PathCase& c = GetParam();
  EXPECT_EQ(SplitSearchPath(c.path, c.separator, c.form), c.folders);
}

using Folders = std::vector<std::string>;

// On POSIX ":/bin::/usr/bin:" has four separators and so five pieces, of which the three empty
// ones become "."; an empty path is a single empty piece. On Windows empty pieces are dropped,
// also those that are empty once their quotes are gone. A quote without its partner stays, and
// does not hide the separator after it.
INSTANTIATE_TEST_SUITE_P(
    Paths, SearchPathTest,
    testing::Values(PathCase{"PosixEmpty", "", ':', SearchPathForm::Posix, Folders{"."}},
                    PathCase{"PosixOne", "/bin", ':', SearchPathForm::Posix, Folders{"/bin"}},
                    PathCase{"PosixEmptyFoldersAreTheCurrentOne", ":/bin::/usr/bin:", ':', SearchPathForm::Posix,
                             Folders{".", "/bin", ".", "/usr/bin", "."}},
                    PathCase{"PosixQuotesStay", "\"/a b\":/c", ':', SearchPathForm::Posix, Folders{"\"/a b\"", "/c"}},
                    PathCase{"WindowsEmpty", "", ';', SearchPathForm::Windows, Folders{}},
                    PathCase{"WindowsEmptyFoldersSkipped", ";C:\\a;;C:\\b;", ';', SearchPathForm::Windows,
                             Folders{"C:\\a", "C:\\b"}},
                    PathCase{"WindowsQuotesDroppedAndEmptyQuotedSkipped", "\"C:\\b c\";\"\"", ';',
                             SearchPathForm::Windows, Folders{"C:\\b c"}},
                    PathCase{"WindowsLoneQuoteStays", "\";C:\\a", ';', SearchPathForm::Windows,
                             Folders{"\"", "C:\\a"}}),
    [](const testing::TestParamInfo<PathCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast
