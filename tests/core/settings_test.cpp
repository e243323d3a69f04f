/*
 * Checks Settings, which keeps its values under "Cmdline" in a cmdline.ini whose folder it gets by
 * calling functions. Since the tests get no result from WriteSetting, they judge a write by the
 * bytes on disk, and a read by the count, text and presence that ReadSetting gives. A table fixes
 * how raw file text becomes a value. The last group puts a Files object that reports one folder as
 * closed in front of the real files, to check the choice between the program's folder and the
 * user's and how long that choice holds.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "settings_test_support.h"

namespace quorvast {
namespace {

using testing_support::ByteOrder;
using testing_support::ReadBytes;
using testing_support::TestFolder;
using testing_support::Utf16;
using testing_support::WriteBytes;
using namespace std::string_literals;

class SettingsTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.path() / "cmdline.ini"; }

  TestFolder folder_;
  // Declared after folder_, so it is built later and destroyed earlier than the folder its
  // function refers to. The function captures the fixture and reads folder_ at the time of the
  // call.
  Settings settings_{SystemFiles(), [this] { return folder_.Utf8(); }};
};

TEST_F(SettingsTest, PathIsTheProgramFolderAndTheFileName) {
  EXPECT_EQ(settings_.SettingsPath(), TestFolder::Utf8Of(File()));
}

TEST_F(SettingsTest, PathIsAskedAfreshForEveryUse) {
  std::string directory = folder_.Utf8();
  // Captures the string by reference, so the change further down reaches this same object; a
  // Settings that kept the first answer would go on using the old folder.
  const Settings settings(SystemFiles(), [&directory] { return directory; });
  settings.WriteSetting("top", "1");
  std::filesystem::create_directory(folder_.path() / "later");
  const std::u8string later = (folder_.path() / "later").u8string();
  // u8string() yields char8_t, which a std::string does not take directly, so the bytes are copied
  // one by one.
  directory.assign(later.begin(), later.end());
  EXPECT_EQ(settings.SettingsPath(), TestFolder::Utf8Of(folder_.path() / "later" / "cmdline.ini"));
  EXPECT_EQ(settings.ReadSetting("top").count, 0) << "the new folder holds no file yet";
  settings.WriteSetting("top", "2");
  // The first file still holds "1": the second write went to the new folder alone.
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\ntop=1\r\n");
  EXPECT_EQ(ReadBytes(folder_.path() / "later" / "cmdline.ini"), "[Cmdline]\r\ntop=2\r\n");
}

TEST_F(SettingsTest, NoFileGivesNoValueForAnyKeyAndCreatesNone) {
  for (const char* key : {"top", "left", "fcolor", "bcolor"}) {
    const SettingValue value = settings_.ReadSetting(key);
    EXPECT_EQ(value.count, 0) << key;
    EXPECT_EQ(value.text, "") << key;
  }
  // Reading must have no side effect, so four failed lookups leave the folder without a file.
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SettingsTest, FirstWriteCreatesTheFileWithSectionAndKey) {
  settings_.WriteSetting("top", " 5475");
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\ntop= 5475\r\n");
  const SettingValue value = settings_.ReadSetting("top");
  // The file keeps the leading blank of " 5475", five characters, but a read drops it and counts
  // four.
  EXPECT_EQ(value.count, 4);
  EXPECT_EQ(value.text, "5475");
}

TEST_F(SettingsTest, ARunOnAFreshFileWritesExactlyTheseBytes) {
  settings_.WriteSetting("fcolor", "255");
  settings_.WriteSetting("bcolor", "16777215");
  settings_.WriteSetting("top", " 5475");
  settings_.WriteSetting("left", " 7785");
  // The section is made by the first write; each later key is added below the one before it, so
  // the order in the file is the order of the calls.
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\nfcolor=255\r\nbcolor=16777215\r\ntop= 5475\r\nleft= 7785\r\n");
}

TEST_F(SettingsTest, EmptyTextLeavesTheKeyWithNothingAfterItsEqualsSign) {
  settings_.WriteSetting("fcolor", "255");
  settings_.WriteSetting("bcolor", "0");
  settings_.WriteSetting("fcolor", "");
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\nfcolor=\r\nbcolor=0\r\n");
  EXPECT_EQ(settings_.ReadSetting("fcolor").count, 0);
  // Count is a number of characters and not the value, so the stored "0" counts 1 while the
  // emptied fcolor counts 0.
  EXPECT_EQ(settings_.ReadSetting("bcolor").count, 1);
}

TEST_F(SettingsTest, RewritingAPositionTouchesOnlyItsLine) {
  WriteBytes(File(), "; placed by hand\n[Cmdline]\nfcolor=255\ntop= 10\n\n[Other]\nx=1");
  settings_.WriteSetting("top", "-120");
  settings_.WriteSetting("left", " 7785");
  // The `top` line is replaced and keeps its bare LF. `left` is new: it goes below `top`, before
  // the blank line, and brings CR LF with it. The last line keeps its missing line end.
  EXPECT_EQ(ReadBytes(File()), "; placed by hand\n[Cmdline]\nfcolor=255\ntop=-120\nleft= 7785\r\n\n[Other]\nx=1");
}

TEST_F(SettingsTest, AFolderOutsideTheAnsiCodePageWorks) {
  const std::filesystem::path folder = folder_.path() / std::u8string(u8"Настройки Ω 設定");
  std::filesystem::create_directory(folder);
  const std::u8string name = folder.u8string();
  // Hands over the folder's UTF-8 bytes in a plain string. They have to be read as UTF-8 all the
  // way to the file system; taken in another encoding they would name a different folder.
  const Settings settings(SystemFiles(), [&name] { return std::string(name.begin(), name.end()); });
  settings.WriteSetting("left", " 7785");
  EXPECT_EQ(ReadBytes(folder / "cmdline.ini"), "[Cmdline]\r\nleft= 7785\r\n");
  EXPECT_EQ(settings.ReadSetting("left").text, "7785");
}

TEST_F(SettingsTest, AMissingFolderLosesTheWriteQuietly) {
  const std::string missing = folder_.Utf8() + "/missing";
  const Settings settings(SystemFiles(), [&missing] { return missing; });
  // The caller gets no error from a write that fails; the value is simply not there on the next
  // read. With just a program folder given, the missing folder is not made, unlike the user's
  // folder in SettingsPlaceTest.
  settings.WriteSetting("top", " 5475");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "missing"));
  EXPECT_EQ(settings.ReadSetting("top").count, 0);
}

TEST_F(SettingsTest, AnUnknownProgramFolderHasNoFile) {
  const Settings settings(SystemFiles(), [] { return std::string(); });
  // An unknown folder must give an empty path and not a bare "cmdline.ini", which would be a
  // relative path and land in whatever folder the process runs in.
  EXPECT_EQ(settings.SettingsPath(), "");
  settings.WriteSetting("top", "1");
  EXPECT_EQ(settings.ReadSetting("top").count, 0);
  EXPECT_FALSE(std::filesystem::exists("cmdline.ini")) << "nothing in the current folder";
}

TEST_F(SettingsTest, AUtf16FileIsWrittenInItsOwnEncoding) {
  WriteBytes(File(), Utf16(ByteOrder::Little, "[Cmdline]\r\nfcolor=255\r\n"));
  settings_.WriteSetting("top", " 5475");
  EXPECT_EQ(ReadBytes(File()), Utf16(ByteOrder::Little, "[Cmdline]\r\nfcolor=255\r\ntop= 5475\r\n"));
}

TEST_F(SettingsTest, AFolderNameThatIsNoUtf8HasNoFile) {
  // FF is not valid in UTF-8, so this string names no folder. Write and read both have to come
  // through that quietly, the read with count 0.
  const Settings settings(SystemFiles(), [this] { return folder_.Utf8() + "/\xFF"; });
  settings.WriteSetting("top", "1");
  EXPECT_EQ(settings.ReadSetting("top").count, 0);
}

struct ReadCase {
  const char* name;
  std::string file;  // the file's bytes
  const char* key;
  // Length of the value before its last trim, so it can be larger than the text: `" 5475 "` in
  // quotes counts 6, while its text is the four digits.
  std::int16_t count;
  std::string text;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsReadTest : public SettingsTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, GivesCountAndTrimmedText) {
  const ReadCase& c = GetParam();
  WriteBytes(File(), c.file);
  const SettingValue value = settings_.ReadSetting(c.key);
  EXPECT_EQ(value.count, c.count);
  EXPECT_EQ(value.text, c.text);
}

// The longest value that is handed on whole; from the 128th character on, the rest is dropped.
const std::string k127(127, '7');

// A value goes through fixed steps: blanks off its ends, one matching pair of quotes off, cut to
// 127 characters, counted, and trimmed again for the text. CutLeavesSpacesToTrim needs that order:
// inside its quotes stand 126 blanks and "12", 128 characters; the cut drops the "2", the count is
// 127, and the last trim leaves "1". Rows with a NUL carry the s suffix, without which the literal
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsReadTest,
    testing::Values(
        ReadCase{"Plain", "[Cmdline]\r\ntop=5475\r\n", "top", 4, "5475"},
        ReadCase{"WrittenPosition", "[Cmdline]\r\ntop= 5475\r\n", "top", 4, "5475"},
        ReadCase{"Negative", "[Cmdline]\r\nleft=-120\r\n", "left", 4, "-120"},
        ReadCase{"EmptyValue", "[Cmdline]\r\nfcolor=\r\n", "fcolor", 0, ""},
        ReadCase{"OnlySpaces", "[Cmdline]\r\nfcolor=   \r\n", "fcolor", 0, ""},
        ReadCase{"NoEqualsSign", "[Cmdline]\r\nfcolor\r\n", "fcolor", 0, ""},
        ReadCase{"MissingKey", "[Cmdline]\r\ntop=1\r\n", "left", 0, ""}, ReadCase{"EmptyFile", "", "top", 0, ""},
        ReadCase{"SpacesAround", "[Cmdline]\r\n  top  =   5475   \r\n", "top", 4, "5475"},
        ReadCase{"TabsAround", "[Cmdline]\r\n\ttop\t=\t5475\t\r\n", "top", 4, "5475"},
        ReadCase{"InnerSpacesStay", "[Cmdline]\r\ntop=54 75\r\n", "top", 5, "54 75"},
        ReadCase{"LaterEqualsSignsAreValue", "[Cmdline]\r\ntop=3=4\r\n", "top", 3, "3=4"},
        ReadCase{"CaseOfNames", "[CMDLINE]\r\nTop=1\r\n", "top", 1, "1"},
        ReadCase{"SpacesInHeader", "  [ Cmdline ]  \r\ntop=1\r\n", "top", 1, "1"},
        ReadCase{"HeaderWithoutBracketIsNoHeader", "[Cmdline\r\ntop=1\r\n", "top", 0, ""},
        ReadCase{"DoubleQuotes", "[Cmdline]\r\nbcolor=\"255\"\r\n", "bcolor", 3, "255"},
        ReadCase{"SingleQuotes", "[Cmdline]\r\nbcolor='255'\r\n", "bcolor", 3, "255"},
        ReadCase{"QuotesKeepInnerSpaces", "[Cmdline]\r\ntop=\" 5475 \"\r\n", "top", 6, "5475"},
        ReadCase{"EmptyQuotes", "[Cmdline]\r\ntop=\"\"\r\n", "top", 0, ""},
        ReadCase{"UnmatchedQuoteStays", "[Cmdline]\r\ntop=\"5475\r\n", "top", 5, "\"5475"},
        ReadCase{"MixedQuotesStay", "[Cmdline]\r\ntop=\"5475'\r\n", "top", 6, "\"5475'"},
        ReadCase{"FirstDuplicateWins", "[Cmdline]\r\ntop=1\r\ntop=2\r\n", "top", 1, "1"},
        ReadCase{"SecondSectionCopyIsInvisible", "[Cmdline]\r\ntop=1\r\n[cmdline]\r\nleft=2\r\n", "left", 0, ""},
        ReadCase{"OtherSection", "[Other]\r\ntop=1\r\n[Cmdline]\r\nleft=2\r\n", "top", 0, ""},
        ReadCase{"KeyAboveAnySection", "top=1\r\n[Cmdline]\r\nleft=2\r\n", "top", 0, ""},
        ReadCase{"CommentedOut", "[Cmdline]\r\n;top=1\r\n", "top", 0, ""},
        ReadCase{"CommentsAndBlankLinesBetween", "; mine\r\n\r\n[Cmdline]\r\n; the box\r\n\r\nleft=7785\r\n", "left", 4,
                 "7785"},
        ReadCase{"CrOnly", "[Cmdline]\rtop=1\rleft=7785\r", "left", 4, "7785"},
        ReadCase{"LfOnly", "[Cmdline]\ntop=1\nleft=7785\n", "left", 4, "7785"},
        ReadCase{"LfCr", "[Cmdline]\n\rtop=1\n\r", "top", 1, "1"},
        ReadCase{"NoFinalLineEnd", "[Cmdline]\r\ntop=1\r\nleft= 7785", "left", 4, "7785"},
        ReadCase{"Utf8Bom", "\xEF\xBB\xBF[Cmdline]\r\ntop=1\r\n", "top", 1, "1"},
        ReadCase{"Utf16LittleEndian", Utf16(ByteOrder::Little, "[Cmdline]\r\ntop= 5475\r\n"), "top", 4, "5475"},
        ReadCase{"Utf16BigEndian", Utf16(ByteOrder::Big, "[Cmdline]\r\nleft=-120 \r\n"), "left", 4, "-120"},
        ReadCase{"NulEndsValue", "[Cmdline]\r\ntop=12\0garbage\r\nleft=3\r\n"s, "top", 2, "12"},
        ReadCase{"NulDoesNotEndLine", "[Cmdline]\r\ntop=12\0garbage\r\nleft=3\r\n"s, "left", 1, "3"},
        ReadCase{"Longest", "[Cmdline]\r\ntop=" + k127 + "\r\n", "top", 127, k127},
        ReadCase{"OneTooLong", "[Cmdline]\r\ntop=" + k127 + "8\r\n", "top", 127, k127},
        ReadCase{"FarTooLong", "[Cmdline]\r\ntop=" + k127 + std::string(5000, '8') + "\r\nleft=1\r\n", "top", 127,
                 k127},
        ReadCase{"CutLeavesSpacesToTrim", "[Cmdline]\r\ntop=\"" + std::string(126, ' ') + "12\"\r\n", "top", 127, "1"}),
    testing_support::CaseName());

// Count 0 either way; only a key that stands in the file, with or without a value, is
// present (the hotkey tells "turned off" from "not set" so).
TEST_F(SettingsTest, TellsAKeyWithNothingAfterItsEqualsSignFromAMissingOne) {
  // The '=' is what makes a key present: `hotkey=""` and `hotkey=   ` are, a bare `hotkey` is not,
  // and neither is a `hotkey=` in another section.
  const struct {
    std::string file;
    bool present;
  } cases[] = {{"<no file>", false},
               {"[Cmdline]\r\ntop=1\r\n", false},
               {"[Cmdline]\r\nhotkey=\r\n", true},
               {"[Cmdline]\r\nhotkey=   \r\n", true},
               {"[Cmdline]\r\nhotkey=\"\"\r\n", true},
               {"[Cmdline]\r\nhotkey\r\n", false},
               {"[Other]\r\nhotkey=\r\n", false},
               {"[Cmdline]\r\nhotkey=Alt+F2\r\n", true}};
  for (const auto& c : cases) {
    // Clears what the previous round left, so that a "<no file>" case really has none; removing a
    // file that is not there is no error.
    std::filesystem::remove(File());
    if (c.file != "<no file>") WriteBytes(File(), c.file);
    EXPECT_EQ(settings_.ReadSetting("hotkey").present, c.present) << c.file;
  }
}

// The real files, but for one folder that takes no new file, as an installed program's.
// Counts the decisions of the settings' place, one question a decision.
class FilesWithAClosedFolder final : public Files {
 public:
  // The folder is compared as a string, so it must be spelt exactly as the Settings under test
  // receives it. An empty string closes none of the folders used here.
  explicit FilesWithAClosedFolder(std::string closed) : closed_(std::move(closed)) {}
  // Lets a test close the folder while a Settings object is already using these files, to see
  // whether an earlier decision still stands.
  void Close(std::string folder) { closed_ = std::move(folder); }
  int place_decisions() const { return place_decisions_; }
  FileRead Read(const std::string& path) const override { return SystemFiles().Read(path); }
  FileRead ReadStart(const std::string& path, std::size_t most_bytes) const override {
    return SystemFiles().ReadStart(path, most_bytes);
  }
  bool Replace(const std::string& path, std::string_view bytes) const override {
    return SystemFiles().Replace(path, bytes);
  }
  ReplaceOutcome ReplaceIfUnchanged(const std::string& path, std::string_view bytes,
                                    const std::function<bool()>& unchanged, LockHeld held) const override {
    return SystemFiles().ReplaceIfUnchanged(path, bytes, unchanged, held);
  }
  std::string PathIn(std::string_view folder, std::string_view name) const override {
    return SystemFiles().PathIn(folder, name);
  }
  std::vector<std::string> LeftNewFiles(const std::string& path) const override {
    return SystemFiles().LeftNewFiles(path);
  }
  bool WhileLocked(const std::string& path, const std::function<bool()>& work) const override {
    return SystemFiles().WhileLocked(path, work);
  }
  bool FolderTakesNewFile(const std::string& folder) const override {
    // The comparison comes first, so the system is not asked about the closed folder at all; its
    // real answer would be yes, as the test's own folder is writable.
    return folder != closed_ && SystemFiles().FolderTakesNewFile(folder);
  }
  bool IsForeignLink(const std::string& path) const override { return SystemFiles().IsForeignLink(path); }
  bool OthersMayChange(const std::string& folder) const override { return SystemFiles().OthersMayChange(folder); }
  bool IsUsersOwnPlace(const std::string& path) const override {
    // Counts calls, which equals decisions only as long as Settings asks this question once for
    // each decision. A second call in one decision would break the counts expected below.
    ++place_decisions_;
    // The question is about a file and not a folder, so the closed folder is joined with the file
    // name through the same PathIn; a path put together in another way might not compare equal.
    return path != PathIn(closed_, "cmdline.ini") && SystemFiles().IsUsersOwnPlace(path);
  }
  bool MakeFolders(const std::string& folder) const override { return SystemFiles().MakeFolders(folder); }

 private:
  std::string closed_;
  // Mutable because the Files interface is const throughout, yet the count has to grow inside one
  // of its calls.
  mutable int place_decisions_ = 0;
};

class SettingsPlaceTest : public SettingsTest {
 protected:
  // A folder of its own below the test folder, so that "beside the program" and "in the user's
  // folder" are two places that can be checked apart.
  std::filesystem::path ProgramFolder() const { return folder_.path() / "bin"; }
  // Left unmade by SetUp, with all three levels missing, so a test can see whether a call makes
  // folders or leaves the disk alone.
  std::filesystem::path UserFolder() const { return folder_.path() / "home" / ".config" / "quorvast"; }
  // Gives Settings both functions, program folder first and user folder second. The result goes on
  // using `files`, so that object has to outlive it; the tests declare it first.
  Settings InstalledSettings(const Files& files) const {
    return Settings(
        files, [this] { return TestFolder::Utf8Of(ProgramFolder()); },
        [this] { return TestFolder::Utf8Of(UserFolder()); });
  }
  void SetUp() override { std::filesystem::create_directory(ProgramFolder()); }
};

TEST_F(SettingsPlaceTest, BesideTheProgramWhenItsFolderTakesANewFile) {
  const Settings settings = InstalledSettings(SystemFiles());
  EXPECT_EQ(settings.SettingsPath(), TestFolder::Utf8Of(ProgramFolder() / "cmdline.ini"));
  settings.WriteSetting("top", " 5475");
  EXPECT_EQ(ReadBytes(ProgramFolder() / "cmdline.ini"), "[Cmdline]\r\ntop= 5475\r\n");
  // With a writable program folder, not even the top level of the user's folder may appear.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "home"));
}

// A shared or read-only copy of the program ships its settings beside it: they are read
// until the user's own file is made, which starts as a copy of them.
TEST_F(SettingsPlaceTest, InTheUsersFolderWhenTheProgramsIsNotTheirs) {
  const FilesWithAClosedFolder files(TestFolder::Utf8Of(ProgramFolder()));
  const Settings settings = InstalledSettings(files);
  const std::string shipped = "; shipped\r\n[Cmdline]\r\nfcolor=255\r\ntop=1\r\n";
  WriteBytes(ProgramFolder() / "cmdline.ini", shipped);
  // The path names the user's file although it does not exist yet. It tells where a write will go,
  // while the read below still takes its value from the file beside the program.
  EXPECT_EQ(settings.SettingsPath(), TestFolder::Utf8Of(UserFolder() / "cmdline.ini"));
  EXPECT_EQ(settings.ReadSetting("top").text, "1") << "read beside the program while the user has no file";
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "home")) << "a read makes no folder";
  settings.WriteSetting("top", " 5475");
  EXPECT_EQ(ReadBytes(UserFolder() / "cmdline.ini"), "; shipped\r\n[Cmdline]\r\nfcolor=255\r\ntop= 5475\r\n")
      << "the folders made, and the file a copy of the one beside the program";
  EXPECT_EQ(ReadBytes(ProgramFolder() / "cmdline.ini"), shipped);
  // Changes the shipped file after the user's copy was made. The fallback works by whole file and
  // not by key: `left=9` stays unseen even though the user's file has no `left`, and fcolor keeps
  // the copied 255.
  WriteBytes(ProgramFolder() / "cmdline.ini", "[Cmdline]\r\nfcolor=1\r\nleft=9\r\n");
  EXPECT_EQ(settings.ReadSetting("top").text, "5475") << "the user's file is the one read from then on";
  EXPECT_EQ(settings.ReadSetting("fcolor").text, "255");
  EXPECT_EQ(settings.ReadSetting("left").count, 0);
}

TEST_F(SettingsPlaceTest, InTheUsersFolderWhenNothingLiesBesideTheProgram) {
  const FilesWithAClosedFolder files(TestFolder::Utf8Of(ProgramFolder()));
  const Settings settings = InstalledSettings(files);
  EXPECT_EQ(settings.ReadSetting("top").count, 0);
  settings.WriteSetting("top", " 5475");
  EXPECT_EQ(ReadBytes(UserFolder() / "cmdline.ini"), "[Cmdline]\r\ntop= 5475\r\n");
  // With nothing to copy, the first write starts an empty profile in the user's folder and still
  // puts nothing beside the program.
  EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "cmdline.ini"));
}

// A start reads several keys, and each decision of the place makes and removes a file
// beside the program: a held place is decided once, and the file is still read anew.
TEST_F(SettingsPlaceTest, AHeldPlaceIsDecidedOnceAndEveryReadStillReadsTheFile) {
  // Starts with no folder closed, so that the first decision falls on the program's folder.
  FilesWithAClosedFolder files("");
  const Settings settings = InstalledSettings(files);
  WriteBytes(ProgramFolder() / "cmdline.ini", "[Cmdline]\r\ntop=1\r\n");
  {
    // The place is decided while this object is built. Were it left to the first read, the closing
    // on the next line would come first and send the write below to the user's folder.
    const Settings::HeldPlace held(settings);
    files.Close(TestFolder::Utf8Of(ProgramFolder()));
    // This read alone does not prove the hold, since an undecided Settings would also fall back to
    // the file beside the program; the count and the place of the write below do.
    EXPECT_EQ(settings.ReadSetting("top").text, "1");
    WriteBytes(ProgramFolder() / "cmdline.ini", "[Cmdline]\r\ntop=2\r\n");
    EXPECT_EQ(settings.ReadSetting("top").text, "2") << "the file is read again";
    { const Settings::HeldPlace inner(settings); }
    // Ending the inner hold must leave the outer one in force. Otherwise this write would decide
    // anew, find the program's folder closed, go to the user's file and raise the count to 2.
    settings.WriteSetting("left", "3");
    EXPECT_EQ(files.place_decisions(), 1);
  }
  EXPECT_EQ(ReadBytes(ProgramFolder() / "cmdline.ini"), "[Cmdline]\r\ntop=2\r\nleft=3\r\n")
      << "written to the held place, after an inner hold had ended";
  EXPECT_EQ(settings.SettingsPath(), TestFolder::Utf8Of(UserFolder() / "cmdline.ini"))
      << "decided afresh once the hold has ended";
  // One decision for the whole held block and one for the SettingsPath call after it; reading the
  // file's bytes in between goes past Settings and adds none.
  EXPECT_EQ(files.place_decisions(), 2);
}

TEST_F(SettingsPlaceTest, BesideTheProgramWhenTheUsersFolderIsNotKnown) {
  const FilesWithAClosedFolder files(TestFolder::Utf8Of(ProgramFolder()));
  const Settings settings(
      files, [this] { return TestFolder::Utf8Of(ProgramFolder()); }, [] { return std::string(); });
  // An empty user folder leaves no second place to choose, so the program's folder is named even
  // though it is closed.
  EXPECT_EQ(settings.SettingsPath(), TestFolder::Utf8Of(ProgramFolder() / "cmdline.ini"));
}

TEST_F(SettingsPlaceTest, TheSystemTellsAFolderThatTakesANewFileAndMakesFolders) {
  const Files& files = SystemFiles();
  EXPECT_TRUE(files.FolderTakesNewFile(TestFolder::Utf8Of(ProgramFolder())));
  // The answer comes from trying to make a file, so that file must be gone again by the time the
  // call returns.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder()), {}), 0) << "nothing left there";
  EXPECT_FALSE(files.FolderTakesNewFile(TestFolder::Utf8Of(folder_.path() / "missing")));
  EXPECT_FALSE(files.FolderTakesNewFile(""));
  // Makes all missing levels in one call: home, .config and quorvast.
  EXPECT_TRUE(files.MakeFolders(TestFolder::Utf8Of(UserFolder())));
  EXPECT_TRUE(std::filesystem::is_directory(UserFolder()));
  EXPECT_TRUE(files.MakeFolders(TestFolder::Utf8Of(UserFolder()))) << "there already";
  // A plain file in the middle of the path cannot hold a folder, so this is the case in which
  // making folders has to report failure.
  WriteBytes(folder_.path() / "a-file", "");
  EXPECT_FALSE(files.MakeFolders(TestFolder::Utf8Of(folder_.path() / "a-file" / "below")));
}

TEST_F(SettingsPlaceTest, AReadOnlyFolderTakesNoNewFile) {
  namespace fs = std::filesystem;
  fs::permissions(ProgramFolder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // The test's own trial, apart from the call being checked: it tells whether the system applies
  // the removed permission to this user at all.
  const bool folder_refuses = !std::ofstream(ProgramFolder() / "probe").is_open();
  // Asked while the permission is off but checked after it is restored, so that neither a skip nor
  // a failure leaves a folder that cannot be cleared.
  const bool takes = SystemFiles().FolderTakesNewFile(TestFolder::Utf8Of(ProgramFolder()));
  fs::permissions(ProgramFolder(), fs::perms::owner_write, fs::perm_options::add);
  if (!folder_refuses) GTEST_SKIP() << "this user may create files in a read-only folder";
  EXPECT_FALSE(takes);
}

}  // namespace
}  // namespace quorvast
