/*
 * Checks the reading and writing of single values in an INI file, both on plain text
 * (ProfileValue, ProfileWithValue) and on a real file through SystemFiles(). One fixture supplies
 * a folder and short wrappers for the file calls; the table suites derive from it, put the bytes
 * of a row on disk, call Write or Read, and compare the whole file byte for byte. The later tests
 * turn to what can go wrong around the file: missing folders, new files left by an interrupted
 * replace, permissions, links and UTF-16 text.
 */
#include "settings/private_profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "settings_test_support.h"

namespace quorvast {
namespace {

using testing_support::ReadBytes;
using testing_support::TestFolder;
using testing_support::WriteBytes;
using namespace std::string_literals;

// GoogleTest builds a new fixture object for each test and each table row, so no case depends on
// the file that another one wrote.
class ProfileFileTest : public testing::Test {
 protected:
  // Names the file without making it. A test that needs it there has to write it first, and
  // several tests depend on its absence.
  std::filesystem::path File() const { return folder_.path() / "cmdline.ini"; }
  std::string Path() const { return TestFolder::Utf8Of(File()); }
  bool Write(std::string_view section, std::string_view key, std::string_view value) const {
    return WriteProfileValue(SystemFiles(), Path(), section, key, value);
  }
  std::optional<std::string> Read(std::string_view section, std::string_view key) const {
    return ReadProfileValue(SystemFiles(), Path(), section, key);
  }
  // Nothing beside the file: no new file left behind.
  bool IsAlone() const { return std::distance(std::filesystem::directory_iterator(folder_.path()), {}) == 1; }

  // IsAlone counts the entries of this folder, so it holds only when cmdline.ini is the single
  // one. Tests that keep something else in here to the end, such as real.ini behind the link, must
  // leave that check out.
  TestFolder folder_;
};

// A row is one write to section "Cmdline" with the full bytes before and after it. `before` keeps
// "no file" apart from "empty file": both end in the same bytes, but the write starts from a
// different state.
struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // the file's bytes; nothing: no file
  const char* key;
  std::string value;
  std::string after;  // the file's bytes after writing `value` to `key` of "Cmdline"
};

// GoogleTest finds this through the namespace of the argument, so it has to stay beside the
// struct. Without it a failing row would be printed as raw object bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// TEST_P needs a fixture that also carries the parameter; joining the two bases gives the body
// both GetParam and the file helpers.
class ProfileWriteTest : public ProfileFileTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, ChangesOnlyTheKeysLine) {
  const WriteCase& c = GetParam();
  if (c.before) WriteBytes(File(), *c.before);
  // Stops the row here on failure, since the comparisons below mean nothing when no write took
  // place.
  ASSERT_TRUE(Write("Cmdline", c.key, c.value));
  EXPECT_EQ(ReadBytes(File()), c.after);
  // What was written is what a read finds: no earlier copy hides it.
  EXPECT_EQ(Read("Cmdline", c.key), ProfileValue("[s]\nk=" + c.value, "s", "k"));
  EXPECT_TRUE(IsAlone()) << "no file left beside it";
}

// The UTF-8 byte order mark. It has to stay the very first bytes: a file holding nothing else gets
// its new section after the mark.
const std::string kBom = "\xEF\xBB\xBF";

// A replaced line becomes the file's spelling of the key, '=' and the value as given, and keeps
// its own line end: `  TOP = 1 ` with " 5" gives `TOP= 5`. A new key goes after the last non-blank
// line of the first matching section, so the blank lines before the next header stay there; a new
// section goes to the end. Added lines end in CR LF even in a file of bare LF or CR. A last line
// without an end gets one only when something is added after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWriteTest,
    testing::Values(
        WriteCase{"NoFile", std::nullopt, "top", " 5475", "[Cmdline]\r\ntop= 5475\r\n"},
        WriteCase{"EmptyFile", "", "top", " 5475", "[Cmdline]\r\ntop= 5475\r\n"},
        WriteCase{"OnlyABom", kBom, "top", "1", kBom + "[Cmdline]\r\ntop=1\r\n"},
        WriteCase{"EmptyValue", "[Cmdline]\r\nfcolor=255\r\nbcolor=0\r\n", "fcolor", "",
                  "[Cmdline]\r\nfcolor=\r\nbcolor=0\r\n"},
        WriteCase{"ValueAsGiven", "[Cmdline]\r\n", "top", " \"5\"  ", "[Cmdline]\r\ntop= \"5\"  \r\n"},
        WriteCase{"ReplacesKeepingTheFilesSpelling", "[cmdline]\r\n  TOP = 1 \r\nleft=2\r\n", "top", " 5",
                  "[cmdline]\r\nTOP= 5\r\nleft=2\r\n"},
        WriteCase{"ReplacesAKeyWithoutEqualsSign", "[Cmdline]\r\ntop\r\n", "top", "3", "[Cmdline]\r\ntop=3\r\n"},
        WriteCase{"ReplacesTheWholeLinePastANul", "[Cmdline]\r\ntop=1\0junk\r\nleft=2\r\n"s, "top", "3",
                  "[Cmdline]\r\ntop=3\r\nleft=2\r\n"},
        WriteCase{"OtherLinesStayByteForByte",
                  "; by hand\n  junk  \r\n[Other]\rtop=9\r\n[Cmdline]\r\n\tbcolor = 7 \r\n; note\r\ntop=1\r\n\r\n",
                  "top", " 5",
                  "; by hand\n  junk  \r\n[Other]\rtop=9\r\n[Cmdline]\r\n\tbcolor = 7 \r\n; note\r\ntop= 5\r\n\r\n"},
        WriteCase{"NewKeyBeforeBlankLinesOfItsSection", "[Cmdline]\r\ntop=1\r\n\r\n\r\n[Other]\r\nx=1\r\n", "left", "2",
                  "[Cmdline]\r\ntop=1\r\nleft=2\r\n\r\n\r\n[Other]\r\nx=1\r\n"},
        WriteCase{"NewKeyAfterACommentOfItsSection", "[Cmdline]\r\ntop=1\r\n; note\r\n[Other]\r\n", "left", "2",
                  "[Cmdline]\r\ntop=1\r\n; note\r\nleft=2\r\n[Other]\r\n"},
        WriteCase{"NewKeyInAnEmptySection", "[Cmdline]\r\n[Other]\r\n", "left", "2",
                  "[Cmdline]\r\nleft=2\r\n[Other]\r\n"},
        WriteCase{"CommentIsNoKey", "[Cmdline]\r\n;top=1\r\n", "top", "2", "[Cmdline]\r\n;top=1\r\ntop=2\r\n"},
        WriteCase{"NewSectionAtTheEnd", "[Other]\r\nx=1\r\n\r\n", "left", "2",
                  "[Other]\r\nx=1\r\n\r\n[Cmdline]\r\nleft=2\r\n"},
        WriteCase{"FirstOfDuplicateKeys", "[Cmdline]\r\ntop=1\r\ntop=2\r\n", "top", "3",
                  "[Cmdline]\r\ntop=3\r\ntop=2\r\n"},
        WriteCase{"FirstCopyOfTheSection", "[Cmdline]\r\ntop=1\r\n[CMDLINE]\r\nleft=2\r\n", "left", "5",
                  "[Cmdline]\r\ntop=1\r\nleft=5\r\n[CMDLINE]\r\nleft=2\r\n"},
        WriteCase{"NoFinalLineEndNewKey", "[Cmdline]\r\ntop=1", "left", "2", "[Cmdline]\r\ntop=1\r\nleft=2\r\n"},
        WriteCase{"NoFinalLineEndAfterHeader", "[Cmdline]", "left", "2", "[Cmdline]\r\nleft=2\r\n"},
        WriteCase{"NoFinalLineEndNewSection", "[Other]\r\nx=1", "left", "2",
                  "[Other]\r\nx=1\r\n[Cmdline]\r\nleft=2\r\n"},
        WriteCase{"NoFinalLineEndReplaced", "[Cmdline]\r\ntop=1", "top", "2", "[Cmdline]\r\ntop=2"},
        WriteCase{"CrOnlyReplaced", "[Cmdline]\rtop=1\rleft=2", "left", "3", "[Cmdline]\rtop=1\rleft=3"},
        WriteCase{"CrOnlyNewKey", "[Cmdline]\rtop=1\r\r[Other]\r", "fcolor", "255",
                  "[Cmdline]\rtop=1\rfcolor=255\r\n\r[Other]\r"},
        WriteCase{"LfOnlyNewKey", "[Cmdline]\ntop=1\n\n[Other]\nx=1\n", "left", "2",
                  "[Cmdline]\ntop=1\nleft=2\r\n\n[Other]\nx=1\n"},
        WriteCase{"LfOnlyNewSection", "[Other]\nx=1\n", "left", "2", "[Other]\nx=1\n[Cmdline]\r\nleft=2\r\n"},
        WriteCase{"BomKept", kBom + "[Cmdline]\r\ntop=1\r\n", "top", "2", kBom + "[Cmdline]\r\ntop=2\r\n"},
        WriteCase{"SameValueSameBytes", "[Cmdline]\ntop=1\n", "top", "1", "[Cmdline]\ntop=1\n"}),
    testing_support::CaseName());

struct RefusedCase {
  const char* name;
  std::string text;
  std::string section;
  // Names and values are std::string because some rows hold a NUL, which a const char* would take
  // as the end of the text.
  std::string key;
  std::string value;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ProfileRefusedTest : public ProfileFileTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(ProfileRefusedTest, WritesNothing) {
  const RefusedCase& c = GetParam();
  // Nothing, rather than an unchanged text, is the sign of a refusal, so a caller can tell it from
  // a write that changes no byte.
  EXPECT_EQ(ProfileWithValue(c.text, c.section, c.key, c.value), std::nullopt);
  // The file is there beforehand, so a write that went through in spite of the refusal would show
  // as changed bytes.
  WriteBytes(File(), c.text);
  EXPECT_FALSE(Write(c.section, c.key, c.value));
  EXPECT_EQ(ReadBytes(File()), c.text);
}

// Section and key in this text match the good arguments of the rows, so each row is refused for
// its one bad argument and not for a missing section or key.
const std::string kFile = "[Cmdline]\r\ntop=1\r\n";

// The refused arguments could not be read back as given. Key "to=p" would give the line `to=p=1`,
// which reads as key "to" with value "p=1"; value "1\r\nleft=2" would add a second key; blanks at
// the ends of a name would be trimmed away. A NUL would cut the name or value short.
INSTANTIATE_TEST_SUITE_P(Table, ProfileRefusedTest,
                         testing::Values(RefusedCase{"EmptySection", kFile, "", "top", "1"},
                                         RefusedCase{"SectionWithBracket", kFile, "Cmd]line", "top", "1"},
                                         RefusedCase{"SectionWithBlank", kFile, "Cmdline ", "top", "1"},
                                         RefusedCase{"SectionWithLineEnd", kFile, "Cmd\nline", "top", "1"},
                                         RefusedCase{"EmptyKey", kFile, "Cmdline", "", "1"},
                                         RefusedCase{"KeyWithEqualsSign", kFile, "Cmdline", "to=p", "1"},
                                         RefusedCase{"KeyLikeAHeader", kFile, "Cmdline", "[top]", "1"},
                                         RefusedCase{"KeyWithLeadingBlank", kFile, "Cmdline", " top", "1"},
                                         RefusedCase{"KeyWithTrailingTab", kFile, "Cmdline", "top\t", "1"},
                                         RefusedCase{"KeyWithCr", kFile, "Cmdline", "to\rp", "1"},
                                         RefusedCase{"KeyWithNul", kFile, "Cmdline", "to\0p"s, "1"},
                                         RefusedCase{"ValueWithLineEnd", kFile, "Cmdline", "top", "1\r\nleft=2"},
                                         RefusedCase{"ValueWithNul", kFile, "Cmdline", "top", "1\0"s}),
                         testing_support::CaseName());

TEST(ProfileValueTest, FindsSectionsAndKeysBesideCmdline) {
  // `lone` stands above the first header and so belongs to no section. In `[a]b]` the name runs to
  // the last bracket, which makes it "a]b" and not a second copy of "a".
  const std::string text = "lone=0\r\n[]\r\nempty=1\r\n[A]\r\nx=2\r\n[a]b]\r\nx=3\r\n";
  // Reading accepts the empty section name and finds `[]`, although a write to an empty section
  // name is refused.
  EXPECT_EQ(ProfileValue(text, "", "empty"), "1");
  EXPECT_EQ(ProfileValue(text, "a", "x"), "2");
  EXPECT_EQ(ProfileValue(text, "a]b", "x"), "3");
  EXPECT_EQ(ProfileValue(text, "a", "lone"), std::nullopt);
  EXPECT_EQ(ProfileValue(text, "b", "x"), std::nullopt);
}

TEST(ProfileValueTest, TellsAnEmptyValueFromAMissingOne) {
  const std::string text = "[s]\nk=\nbare\nbare=1\n";
  EXPECT_EQ(ProfileValue(text, "s", "k"), "");
  EXPECT_EQ(ProfileValue(text, "s", "bare"), std::nullopt) << "no '=', no value, and it hides the later entry";
  EXPECT_EQ(ProfileValue(text, "s", "other"), std::nullopt);
}

TEST(ProfileValueTest, TrimsBeforeTheNulAndTheQuotesAfterIt) {
  // Blanks go from the ends of the whole value first, leaving `12 \0x`; the cut at the NUL comes
  // after that, so the blank before the NUL survives.
  EXPECT_EQ(ProfileValue("[s]\nk= 12 \0x \n"s, "s", "k"), "12 ");
  // The cut leaves `"12`, whose quote has lost its partner and therefore stays. Taking the quotes
  // off first would have given `12`.
  EXPECT_EQ(ProfileValue("[s]\nk=\"12\0x\"\n"s, "s", "k"), "\"12");
  // The key is cut at its NUL too, while the '=' behind the NUL still parts key from value.
  EXPECT_EQ(ProfileValue("[s]\nk\0junk=12\n"s, "s", "k"), "12");
}

TEST_F(ProfileFileTest, MissingFileReadsNothingAndStaysMissing) {
  EXPECT_EQ(Read("Cmdline", "top"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(ProfileFileTest, AFolderInPlaceOfTheFileIsNeitherReadNorWritten) {
  // The folder takes the file's own name, so IsAlone below counts this folder itself and shows
  // that the failed write left no new file beside it.
  std::filesystem::create_directory(File());
  EXPECT_EQ(Read("Cmdline", "top"), std::nullopt);
  EXPECT_FALSE(Write("Cmdline", "top", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_TRUE(IsAlone());
}

TEST_F(ProfileFileTest, AMissingFolderFailsTheWrite) {
  const std::string path = TestFolder::Utf8Of(folder_.path() / "missing" / "cmdline.ini");
  // A write makes the file but not the folder around it; a caller that wants the folder has to
  // make it first.
  EXPECT_FALSE(WriteProfileValue(SystemFiles(), path, "Cmdline", "top", "1"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "missing"));
}

TEST_F(ProfileFileTest, AStaleNewFileFromAnEarlierRunIsReplaced) {
  WriteBytes(File(), "[Cmdline]\r\ntop=1\r\n");
  // Longer than the new text on purpose: if these bytes were written over without being cut off,
  // their tail would show up in cmdline.ini.
  WriteBytes(folder_.path() / "cmdline.ini.new", "half a file from a crash, longer than the new text");
  EXPECT_TRUE(Write("Cmdline", "top", "2"));
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\ntop=2\r\n");
  EXPECT_TRUE(IsAlone());
}

// Each write makes a new file of a name of its own: what lies at the name of another
// one (here a folder at the one name that earlier versions used) neither blocks it nor
// is taken away.
TEST_F(ProfileFileTest, AFolderNamedLikeANewFileNeitherBlocksTheWriteNorGoes) {
  WriteBytes(File(), "[Cmdline]\r\ntop=1\r\n");
  std::filesystem::create_directory(folder_.path() / "cmdline.ini.new");
  EXPECT_TRUE(Write("Cmdline", "left", "2"));
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\ntop=1\r\nleft=2\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "cmdline.ini.new"));
}

// A replace on a FAT volume deletes the old file and then renames the new one: a stick
// pulled between the two leaves no cmdline.ini but a whole new file, which is read in
// its place. A new file cut short (no line end at its end) is passed over.
struct LeftCase {
  const char* name;
  std::optional<std::string> file;                        // cmdline.ini; nothing: none
  // The order in this list is what the test turns into file times; the numbers in the names are
  // not what sets the age.
  std::vector<std::pair<std::string, std::string>> left;  // new files, oldest first
  std::optional<std::string> top;                         // what reads as "top"
};
void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

class LeftNewFileTest : public ProfileFileTest, public testing::WithParamInterface<LeftCase> {};

TEST_P(LeftNewFileTest, StandsForAMissingFileWhenWhole) {
  const LeftCase& c = GetParam();
  if (c.file) WriteBytes(File(), *c.file);
  // Sets the times by hand, as files written in quick succession could share one. Three files get
  // 59, 58 and 57 minutes ago, all in the past.
  auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& [name, bytes] : c.left) {
    WriteBytes(folder_.path() / name, bytes);
    // Has to follow WriteBytes, because writing the file sets its time to now.
    std::filesystem::last_write_time(folder_.path() / name, written += std::chrono::minutes(1));
  }
  EXPECT_EQ(Read("Cmdline", "top"), c.top);
  // The next write starts from what was read, and takes every left new file away.
  EXPECT_TRUE(Write("Cmdline", "left", "5"));
  // For CutShort this must still be nothing: a write that took up the passed-over file would bring
  // its "7" back.
  EXPECT_EQ(Read("Cmdline", "top"), c.top);
  EXPECT_EQ(Read("Cmdline", "left"), "5");
  EXPECT_TRUE(IsAlone());
}

// In NewestWholeOne the third file is the newest but lacks its final line end, so the second one
// counts and "2" is read, not "3" or "1". In TheFileWinsWhenThere a whole new file has no say,
// because cmdline.ini exists.
INSTANTIATE_TEST_SUITE_P(
    Table, LeftNewFileTest,
    testing::Values(
        LeftCase{"WholeNewFile", std::nullopt, {{"cmdline.ini.2000004242-0.new", "[Cmdline]\r\ntop=7\r\n"}}, "7"},
        LeftCase{"OfAnEarlierVersion", std::nullopt, {{"cmdline.ini.new", "[Cmdline]\r\ntop=7\r\n"}}, "7"},
        LeftCase{"CutShort", std::nullopt, {{"cmdline.ini.2000004242-0.new", "[Cmdline]\r\ntop=7"}}, std::nullopt},
        LeftCase{"NoSection", std::nullopt, {{"cmdline.ini.2000004242-0.new", "top=7\r\n"}}, std::nullopt},
        LeftCase{"NewestWholeOne",
                 std::nullopt,
                 {{"cmdline.ini.2000000001-0.new", "[Cmdline]\r\ntop=1\r\n"},
                  {"cmdline.ini.2000000002-0.new", "[Cmdline]\r\ntop=2\r\n"},
                  {"cmdline.ini.2000000003-0.new", "[Cmdline]\r\ntop=3"}},
                 "2"},
        LeftCase{"TheFileWinsWhenThere",
                 "[Cmdline]\r\ntop=1\r\n",
                 {{"cmdline.ini.2000004242-0.new", "[Cmdline]\r\ntop=7\r\n"}},
                 "1"}),
    testing_support::CaseName());

TEST_F(ProfileFileTest, NoWriteInAFolderThatTakesNoNewFile) {
  namespace fs = std::filesystem;
  WriteBytes(File(), "[Cmdline]\r\ntop=1\r\n");
  fs::permissions(folder_.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Tries to make a file instead of trusting the permission bits: a privileged user, or a system
  // that does not apply them to folders, can still create one.
  const bool folder_refuses = !std::ofstream(folder_.path() / "probe").is_open();
  // The result is only kept here and checked further down. The folder must get its write
  // permission back before the test can leave, or it could not be emptied afterwards.
  const bool written = Write("Cmdline", "left", "2");
  fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::add);
  if (!folder_refuses) GTEST_SKIP() << "this user may create files in a read-only folder";
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\ntop=1\r\n");
  EXPECT_TRUE(IsAlone());
}

TEST_F(ProfileFileTest, ReplacementKeepsThePermissions) {
  WriteBytes(File(), "[Cmdline]\r\ntop=1\r\n");
  // Narrower than what a new file usually gets, so a replacement made with default permissions
  // would show.
  std::filesystem::permissions(File(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Read back rather than taken from the line above, since a system may not store exactly the bits
  // that were asked for.
  const auto before = std::filesystem::status(File()).permissions();
  EXPECT_TRUE(Write("Cmdline", "top", "2"));
  EXPECT_EQ(std::filesystem::status(File()).permissions(), before);
}

TEST_F(ProfileFileTest, AReadOnlyFileIsNotReplaced) {
  const std::string text = "[Cmdline]\r\ntop=1\r\n";
  WriteBytes(File(), text);
  std::filesystem::permissions(File(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  // Opened for appending, so the text stays whole even where the open succeeds. On POSIX systems a
  // rename over the file needs rights to the folder only, so the refusal expected below does not
  // come from the rename by itself.
  if (std::ofstream(File(), std::ios::app).is_open()) GTEST_SKIP() << "this user may write read-only files";
  EXPECT_FALSE(Write("Cmdline", "top", "2"));
  EXPECT_EQ(ReadBytes(File()), text);
  EXPECT_TRUE(IsAlone());
}

TEST_F(ProfileFileTest, ALinkIsFollowedAndStaysALink) {
  const auto real = folder_.path() / "real.ini";
  WriteBytes(real, "[Cmdline]\r\ntop=1\r\n");
  std::error_code error;
  std::filesystem::create_symlink(real, File(), error);
  // Making a link can need a special right, on Windows for example; the error_code form reports
  // that without throwing.
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  EXPECT_TRUE(Write("Cmdline", "top", "2"));
  // A rename onto the link's own name would turn it into a plain file and leave real.ini with the
  // old value, so both ends are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_EQ(ReadBytes(real), "[Cmdline]\r\ntop=2\r\n");
}

// A file in UTF-16 with its byte order mark: read, and written back in its own encoding
// with every other line kept.
struct Utf16Case {
  const char* name;
  std::string before;  // the file's bytes
  const char* key;
  std::string value;
  std::string after;  // the file's bytes after the write
  // What "top" reads as, whichever key the row writes; nothing where the file has no such section
  // yet.
  std::optional<std::string> read_before;
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }

class ProfileUtf16Test : public ProfileFileTest, public testing::WithParamInterface<Utf16Case> {};

TEST_P(ProfileUtf16Test, ReadsAndWritesInTheFilesEncoding) {
  const Utf16Case& c = GetParam();
  WriteBytes(File(), c.before);
  EXPECT_EQ(Read("Cmdline", "top"), c.read_before);
  ASSERT_TRUE(Write("Cmdline", c.key, c.value));
  EXPECT_EQ(ReadBytes(File()), c.after);
  // The expected text comes from parsing the same value in a small UTF-8 profile, so trimming
  // applies to both sides: " 5475" is written and "5475" is expected back.
  EXPECT_EQ(Read("Cmdline", c.key), ProfileValue("[s]\nk=" + c.value, "s", "k"));
}

using testing_support::Utf16;
constexpr auto kLittle = testing_support::ByteOrder::Little;
constexpr auto kBig = testing_support::ByteOrder::Big;

// The last row adds raw bytes behind the encoded text: 00 D8 is the little-endian unit D800, a
// high surrogate without its partner, then comes `;` as 3B 00, and 21 is half a unit. The
// surrogate and the half unit have no valid UTF-8 form, so a plain conversion there and back would
// lose them; they have to come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileUtf16Test,
    testing::Values(Utf16Case{"LittleEndianReplaced", Utf16(kLittle, "[Cmdline]\r\ntop=1\r\n; note\r\n"), "top",
                              " 5475", Utf16(kLittle, "[Cmdline]\r\ntop= 5475\r\n; note\r\n"), "1"},
                    Utf16Case{"LittleEndianNewKey", Utf16(kLittle, "[Cmdline]\r\ntop=1\r\n"), "left", " 7785",
                              Utf16(kLittle, "[Cmdline]\r\ntop=1\r\nleft= 7785\r\n"), "1"},
                    Utf16Case{"BigEndianNewSection", Utf16(kBig, "[Other]\r\nx=1\r\n"), "fcolor", "255",
                              Utf16(kBig, "[Other]\r\nx=1\r\n[Cmdline]\r\nfcolor=255\r\n"), std::nullopt},
                    Utf16Case{"OtherLettersKept",
                              Utf16(kLittle, "; \u00c9t\u00e9 \U0001F600\r\n[Cmdline]\r\ntop=2\r\n"), "top", "3",
                              Utf16(kLittle, "; \u00c9t\u00e9 \U0001F600\r\n[Cmdline]\r\ntop=3\r\n"), "2"},
                    Utf16Case{"LoneSurrogateAndOddByteKept",
                              Utf16(kLittle, "[Cmdline]\r\ntop=1\r\n") + "\x00\xD8;\x00!"s, "top", "2",
                              Utf16(kLittle, "[Cmdline]\r\ntop=2\r\n") + "\x00\xD8;\x00!"s, "1"}),
    testing_support::CaseName());

TEST_F(ProfileFileTest, AValueThatIsNoUtf8IsNotWrittenToAUtf16File) {
  const std::string text = Utf16(kLittle, "[Cmdline]\r\ntop=1\r\n");
  WriteBytes(File(), text);
  // The byte FF occurs in no valid UTF-8 text, so there is no UTF-16 form to write. The write
  // fails as a whole instead of storing a substitute.
  EXPECT_FALSE(Write("Cmdline", "top", "\xFF"));
  EXPECT_EQ(ReadBytes(File()), text);
}

}  // namespace
}  // namespace quorvast
