// The completion list under the box: what matches a text, in which order, by each
// system's rules, over a fake system whose folders are listed when the test says.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "awkward_names.h"
#include "command/argument_split.h"
#include "command/completion_list.h"
#include "command/expansion.h"
#include "command/listing_scheduler.h"
#include "fake_listing_threads.h"

namespace quorvast {
namespace {

using Kind = FolderEntry::Kind;
using Folders = std::map<std::string, std::vector<FolderEntry>>;

// `entry` as a listing for `request` gives it: a program as a file unless programs are asked for.
FolderEntry AsListed(FolderEntry entry, const ListingRequest& request) {
  if (!request.programs && entry.kind == Kind::Program) entry.kind = Kind::File;
  return entry;
}

// A system of a few folders. Listings wait until the test answers them, or go to
// `scheduler` when there is one.
class FakeSources final : public CompletionSources {
 public:
  explicit FakeSources(const CompletionRules& rules) : rules_(rules) {}

  const CompletionRules& rules() const override { return rules_; }
  std::optional<std::string> Variable(const std::string& name) const override {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }
  std::string HomeFolder() const override { return home; }
  std::string ProgramSearchPath() const override { return search_path; }
  std::vector<std::string> RegisteredPrograms() const override { return registered; }
  void List(ListingRequest request, ListingReceiver& receiver) override {
    // `requests` keeps each request for the tests to count, answered or not. With a scheduler
    // nothing reaches `pending`, so AnswerAll then has nothing to do and the test answers through
    // the scheduler.
    requests.push_back(request);
    if (scheduler != nullptr) return scheduler->List(std::move(request), receiver);
    pending.push_back({std::move(request), &receiver});
  }
  void Forget(const ListingReceiver& receiver) override {
    if (scheduler != nullptr) scheduler->Forget(receiver);
    // Dropped by address; a receiver that is going away must not be called by a later AnswerAll.
    std::erase_if(pending, [&](const auto& p) { return p.second == &receiver; });
  }
  void FoldersMayHaveChanged() override {
    if (scheduler != nullptr) scheduler->FoldersMayHaveChanged();
  }

  // Answers every listing asked for, and those that the answers ask for, from `folders`.
  void AnswerAll() {
    while (!pending.empty()) {
      // Taken out of `pending` before it is answered: the receiver may call List or Forget from
      // OnListed, and either changes the vector. Taking the front keeps the order in which the
      // folders were asked for.
      auto [request, receiver] = std::move(pending.front());
      pending.erase(pending.begin());
      FolderListing listing{{}, true, changed_at[request.folder], false};
      // A time of 0 is unknown and matches nothing. Without the first test, a folder without a
      // time would be answered as unchanged to a request that names none, and no entries would
      // come.
      if (listing.changed_at != 0 && listing.changed_at == request.unless_changed_at) {
        listing.unchanged = true;
        receiver->OnListed(request, std::move(listing));
        continue;
      }
      // A folder that the test did not fill is made here, empty, and is answered as whole, just as
      // one without entries.
      for (const FolderEntry& entry : folders[request.folder]) {
        if (!NameStartsWith(entry.name, request.prefix, rules_)) continue;
        // Tested only when a further entry matches, so a listing that holds exactly `bound`
        // entries is still whole and one more makes it cut.
        if (listing.entries.size() == request.bound) {
          listing.whole = false;
          break;
        }
        listing.entries.push_back(AsListed(entry, request));
      }
      receiver->OnListed(request, std::move(listing));
    }
  }

  std::map<std::string, std::string> variables;
  std::string home;
  std::string search_path;
  std::vector<std::string> registered;
  Folders folders;
  std::map<std::string, std::int64_t> changed_at;  // a folder's modification time; 0 unknown
  std::vector<ListingRequest> requests;
  std::vector<std::pair<ListingRequest, ListingReceiver*>> pending;
  ListingScheduler* scheduler = nullptr;

 private:
  CompletionRules rules_;
};

struct MatchCase {
  const char* name;
  const CompletionRules* rules;
  std::vector<std::string> run;  // lines run, oldest first
  Folders folders;
  std::string text;
  std::vector<std::string> shown;  // the list's entries, in order
  std::string first_line;          // what taking the first entry puts in the box (unchecked when empty)
};

// GoogleTest finds this by its argument and prints a failing case by name instead of by its bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

// SystemOf tells the systems apart by comparing these addresses, so a case has to name one of the
// two.
const CompletionRules* const kWindows = &kWindowsCompletion;
const CompletionRules* const kLinux = &kLinuxCompletion;

FakeSources SystemOf(const MatchCase& c) {
  FakeSources sources(*c.rules);
  sources.folders = c.folders;
  sources.home = "/home/ann";
  sources.variables = {{"USERPROFILE", "C:\\Users\\Ann"}, {"PATHEXT", ".COM;.EXE;.BAT"}};
  // The Windows path carries a quoted folder, which must be read without its quotes, an empty part
  // and a folder that has no entries.
  sources.search_path = c.rules == kWindows ? "C:\\Windows;\"C:\\Tools\";;C:\\Missing" : "/usr/bin:/opt/bin";
  sources.registered =
      c.rules == kWindows ? std::vector<std::string>{"wordpad.exe", "Notepad.exe"} : std::vector<std::string>{};
  return sources;
}

class MatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, ShowsTheMatchesInOrder) {
  const MatchCase& c = GetParam();
  FakeSources sources = SystemOf(c);
  Recall recall;
  // Each gets the same 0, so which line is newest follows from the order of the calls alone.
  for (const std::string& line : c.run) recall.Add(line, 0);
  CompletionList list(sources, recall);
  list.Update(c.text);
  sources.AnswerAll();
  EXPECT_EQ(list.ShownTexts(), c.shown);
  if (!c.first_line.empty() && list.is_open()) {
    EXPECT_EQ(list.matches().front().line, c.first_line);
  }
}

// The keys are looked up exactly as the folder is asked for: one reached by a typed path ends in
// its separator, one from the search path stands as it is written there, like C:\Windows. A key
// spelt otherwise would read as an empty folder.
const Folders kWindowsDisk{
    {"C:\\",
     {{"Windows", Kind::Folder}, {"pagefile.sys", Kind::File}, {"Users", Kind::Folder}, {"users.txt", Kind::File}}},
    {"C:\\Users\\Ann\\", {{"Documents", Kind::Folder}, {"Desktop", Kind::Folder}, {"diary.txt", Kind::File}}},
    {"C:\\Windows",
     {{"notepad.exe", Kind::File},
      {"notepad.ini", Kind::File},
      {"NOTE.BAT", Kind::File},
      {"net.dll", Kind::File},
      {"nt", Kind::Folder}}},
    {"C:\\Tools", {{"notepad.exe", Kind::File}, {"nmap.com", Kind::File}}},
    {"C:\\Program Files\\", {{"Tool Box", Kind::Folder}}},
};
// In /usr/bin a plain file and a folder also begin with n, and /opt/bin has a second nano: the
// cases for programs must leave out the first two and show nano once.
const Folders kLinuxDisk{
    {"/", {{"home", Kind::Folder}, {"Home.txt", Kind::File}, {"hosts", Kind::File}, {".hidden", Kind::Folder}}},
    {"/home/ann/", {{"Documents", Kind::Folder}, {"Downloads", Kind::Folder}, {"doc.txt", Kind::File}}},
    {"/usr/bin",
     {{"nano", Kind::Program},
      {"nautilus", Kind::Program},
      {"notes.txt", Kind::File},
      {"nmcli", Kind::Program},
      {"nx", Kind::Folder}}},
    {"/opt/bin", {{"nano", Kind::Program}, {"nb", Kind::Program}}},
    {"src/", {{"main.cpp", Kind::File}, {"make", Kind::Folder}}},
};

// Some results traced: `ls` after `ls -l`, `make`, `ls /` and `ls -l` again shows `ls -l` and `ls
// /`, for a repeated line moves up instead of standing twice. Typing `n` on Windows finds
// notepad.exe in two folders and among the registered names but shows it once, while net.dll,
// notepad.ini and the folder nt are no programs. The last argument turns a case's name into the
// test's, so it may hold only letters, digits and underscores, and must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Texts, MatchTest,
    testing::Values(
        MatchCase{"NothingTyped", kLinux, {"ls"}, kLinuxDisk, "", {}, ""},
        MatchCase{"LinesRunNewestFirstEachOnce",
                  kLinux,
                  {"ls -l", "make", "ls /", "ls -l"},
                  {},
                  "ls",
                  {"ls -l", "ls /"},
                  "ls -l"},
        MatchCase{"TheTextItselfIsNoMatch", kLinux, {"ls", "ls -a"}, {}, "ls", {"ls -a"}, ""},
        MatchCase{"LinesBeforeTheFolder",
                  kLinux,
                  {"cat /home/ann/notes", "/hom"},
                  kLinuxDisk,
                  "cat /h",
                  {"cat /home/ann/notes", "home/", "hosts"},
                  ""},
        MatchCase{"FoldersFirstAndMarked",
                  kWindows,
                  {},
                  kWindowsDisk,
                  "C:\\",
                  {"Users\\", "Windows\\", "pagefile.sys", "users.txt"},
                  "C:\\Users\\"},
        MatchCase{"WindowsIgnoresCase", kWindows, {}, kWindowsDisk, "C:\\us", {"Users\\", "users.txt"}, "C:\\Users\\"},
        MatchCase{"LinuxMindsCase", kLinux, {}, kLinuxDisk, "/ho", {"home/", "hosts"}, "/home/"},
        MatchCase{"LinuxHidesDotNames", kLinux, {}, kLinuxDisk, "/", {"home/", "Home.txt", "hosts"}, ""},
        MatchCase{"LinuxShowsDotNamesTyped", kLinux, {}, kLinuxDisk, "/.", {".hidden/"}, ""},
        MatchCase{"RelativePath", kLinux, {}, kLinuxDisk, "src/ma", {"make/", "main.cpp"}, "src/make/"},
        MatchCase{"ParameterPath", kLinux, {}, kLinuxDisk, "gedit  src/m", {"make/", "main.cpp"}, "gedit  src/make/"},
        MatchCase{"HomeFolder", kLinux, {}, kLinuxDisk, "~/Do", {"Documents/", "Downloads/"}, "/home/ann/Documents/"},
        MatchCase{"EnvironmentVariable",
                  kWindows,
                  {},
                  kWindowsDisk,
                  "notepad %USERPROFILE%\\d",
                  {"Desktop\\", "Documents\\", "diary.txt"},
                  "notepad C:\\Users\\Ann\\Desktop\\"},
        MatchCase{"UnsetVariableStaysAsTyped", kWindows, {}, kWindowsDisk, "%NOPE%\\d", {}, ""},
        MatchCase{"ParameterWithoutSeparatorIsNoPath", kLinux, {}, kLinuxDisk, "ls ho", {}, ""},
        MatchCase{
            "NameWithASpaceIsQuotedAfterOtherWords", kWindows, {}, kWindowsDisk, "dir C:\\Program Files\\T", {}, ""},
        MatchCase{"QuotedPathKeepsItsQuote",
                  kWindows,
                  {},
                  kWindowsDisk,
                  "dir \"C:\\Program Files\\T",
                  {"Tool Box\\"},
                  "dir \"C:\\Program Files\\Tool Box\\"},
        MatchCase{"ClosedQuoteIsDone", kWindows, {}, kWindowsDisk, "dir \"C:\\\"", {}, ""},
        MatchCase{"ProgramsOnThePath", kLinux, {}, kLinuxDisk, "n", {"nano", "nautilus", "nb", "nmcli"}, "nano"},
        MatchCase{"ProgramsAfterSpaces", kLinux, {}, kLinuxDisk, "  na", {"nano", "nautilus"}, "  nano"},
        MatchCase{"OnlyTheFirstWordIsAProgram", kLinux, {}, kLinuxDisk, "sudo na", {}, ""},
        MatchCase{"PathextAndAppPaths", kWindows, {}, kWindowsDisk, "n", {"nmap.com", "NOTE.BAT", "notepad.exe"}, ""},
        MatchCase{"AppPathsAlone", kWindows, {}, kWindowsDisk, "WORD", {"wordpad.exe"}, "wordpad.exe"}),
    [](const testing::TestParamInfo<MatchCase>& param_info) { return std::string(param_info.param.name); });

TEST(TypedWord, SplitsAtTheLastSpaceOutsideQuotes) {
  const TypedWord word = FindTypedWord("run \"a b\\c d", kWindowsCompletion);
  EXPECT_EQ(word.kind, TypedWord::Kind::Path);
  EXPECT_TRUE(word.quoted);
  EXPECT_FALSE(word.first);
  // `start` counts in the text and points behind the opening quote, which is at 4; `name_start`
  // counts in `value`, where the quote is gone.
  EXPECT_EQ(word.start, 5u);
  EXPECT_EQ(word.value, "a b\\c d");
  EXPECT_EQ(word.name_start, 4u);  // "c d"
  EXPECT_EQ(FindTypedWord("run C:", kWindowsCompletion).kind, TypedWord::Kind::None) << "no separator yet";
  // The first word may be a program's name, so it is a Name where a later word without a separator
  // is nothing to complete.
  EXPECT_EQ(FindTypedWord("C:", kWindowsCompletion).kind, TypedWord::Kind::Name);
  EXPECT_EQ(FindTypedWord("a\\b", kLinuxCompletion).kind, TypedWord::Kind::Name) << "no separator on Linux";
}

TEST(TypedWord, ReadsAPosixWordAsTheShellDoes) {
  // Read by the shell's rules: a backslash keeps the blank after it, 'it', an escaped quote and
  // 's' join into it's, and in the double quotes \$ is a plain dollar sign. None of these blanks
  // ends the word; the tab before /d/ does.
  const TypedWord word = FindTypedWord("cat x\t/d/my\\ 'it'\\''s'\\ \"a\\$b\"/c", kLinuxCompletion);
  EXPECT_EQ(word.kind, TypedWord::Kind::Path);
  EXPECT_FALSE(word.first);
  EXPECT_EQ(word.start, 6u) << "after the tab";
  EXPECT_EQ(word.value, "/d/my it's a$b/c");
  EXPECT_EQ(word.value.substr(word.name_start), "c");
  EXPECT_TRUE(FindTypedWord(" \t/usr/bin/", kLinuxCompletion).first);
}

// Names that a shell would read otherwise, completed after a command: the box's own
// split of the line (after its names are replaced) gives back each name whole, and so
// does the word read back for the completion of what is typed next. The same line
// through sh, which Ctrl+Enter gives it to, is tested on Linux
// (tests/linux/in_process/shell_test.cpp).
class CompletedNameTest : public testing::TestWithParam<std::string> {};

TEST_P(CompletedNameTest, IsWrittenSoThatTheSplitGivesItBack) {
  const std::string& name = GetParam();
  const std::string text = "cat /d/";
  const TypedWord word = FindTypedWord(text, kLinuxCompletion);
  const FolderEntry entry{name, Kind::File};
  const std::vector<Match> matches = EntryMatches(text, word, "/d/", {&entry}, kLinuxCompletion, 10);
  ASSERT_EQ(matches.size(), 1u);
  const std::string& line = matches.front().line;
  FakeSources environment(kLinuxCompletion);
  // substr(4) takes off "cat ". Expansion comes before the split, so a name's own $, ~ or blank
  // has to survive both steps to come back as one argument.
  EXPECT_EQ(SplitArguments(ExpandShellWords(line.substr(4), environment, ShellWords::Split)),
            std::vector<std::string>{"/d/" + name})
      << line;
  // The reader that completion uses must agree with the split, or typing on after a completed name
  // would look for another folder.
  EXPECT_EQ(FindTypedWord(line, kLinuxCompletion).value, "/d/" + name) << line;
}

INSTANTIATE_TEST_SUITE_P(Names, CompletedNameTest, testing::ValuesIn(testing_support::kAwkwardNames));

TEST(CompletedName, OnWindowsIsQuotedForCmdWhereItMustBe) {
  const FolderEntry file{"R&D (old).txt", Kind::File};
  const FolderEntry folder{"a b", Kind::Folder};
  const FolderEntry plain{"plain.txt", Kind::File};
  const std::string text = "type C:\\d\\";
  const TypedWord word = FindTypedWord(text, kWindowsCompletion);
  std::vector<std::string> lines;
  // The entries are handed over with the folder in the middle and come out sorted, folder first. A
  // name that needs quotes gets the opening one in front of the whole path, not in front of the
  // name, although the path was typed without.
  for (const Match& match : EntryMatches(text, word, "C:\\d\\", {&file, &folder, &plain}, kWindowsCompletion, 10)) {
    lines.push_back(match.line);
  }
  EXPECT_EQ(lines,
            (std::vector<std::string>{"type \"C:\\d\\a b\\", "type C:\\d\\plain.txt", "type \"C:\\d\\R&D (old).txt\""}))
      << "a folder's quote stays open for what is typed into it";
  const TypedWord first = FindTypedWord("C:\\R&D\\", kWindowsCompletion);
  EXPECT_EQ(ShellWord("C:\\R&D\\x.exe", first, false, kWindowsCompletion), "C:\\R&D\\x.exe")
      << "the first word is opened as it stands";
}

TEST(SearchPath, FoldersInOrder) {
  // On Linux an empty part means the current folder, also after the last colon; on Windows it is
  // dropped, and quotes around a folder are taken off.
  EXPECT_EQ(SearchPathFolders("/bin::/usr/bin:", kLinuxCompletion),
            (std::vector<std::string>{"/bin", ".", "/usr/bin", "."}));
  EXPECT_EQ(SearchPathFolders("C:\\a;;\"C:\\b c\";", kWindowsCompletion),
            (std::vector<std::string>{"C:\\a", "C:\\b c"}));
}

TEST(IsProgramTest, ByPathextOnWindowsAndTheExecutableBitOnLinux) {
  const std::string_view pathext = ".com;.EXE;;.Py";
  EXPECT_TRUE(IsProgram({"a.ExE", Kind::File}, kWindowsCompletion, pathext));
  EXPECT_TRUE(IsProgram({"tool.py", Kind::File}, kWindowsCompletion, pathext));
  EXPECT_FALSE(IsProgram({"a.exe", Kind::Folder}, kWindowsCompletion, pathext));
  // Only an extension with a name before it counts. The empty part in `pathext` does not make "a",
  // which has no extension, a program.
  EXPECT_FALSE(IsProgram({".exe", Kind::File}, kWindowsCompletion, pathext));
  EXPECT_FALSE(IsProgram({"a.exe.txt", Kind::File}, kWindowsCompletion, pathext));
  EXPECT_FALSE(IsProgram({"a", Kind::File}, kWindowsCompletion, pathext));
  EXPECT_TRUE(IsProgram({"a", Kind::Program}, kLinuxCompletion, ""));
  EXPECT_FALSE(IsProgram({"a.exe", Kind::File}, kLinuxCompletion, pathext));
}

// The list as the box keeps it, over listings that come later.
class CompletionListTest : public testing::Test {
 protected:
  CompletionListTest() : sources_(kLinuxCompletion), list_(sources_, recall_) {
    sources_.home = "/home/ann";
    sources_.folders = kLinuxDisk;
    list_.set_on_change([this] { ++changes_; });
  }

  FakeThreads threads_;  // for the tests that go through a scheduler
  // Used only when a test points sources_.scheduler at it. It and the threads are declared before
  // the sources and the list, so they are still there when the list goes and takes back what it
  // has asked for.
  ListingScheduler scheduler_{threads_, kLinuxCompletion};
  FakeSources sources_;
  Recall recall_;
  CompletionList list_;
  int changes_ = 0;
};

TEST_F(CompletionListTest, ShowsTheLinesWhileTheFolderIsListedAndTheEntriesWhenItIs) {
  recall_.Add("cat /home/x", 0);
  list_.Update("cat /h");
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"cat /home/x"}) << "typing waits on no folder";
  ASSERT_EQ(sources_.requests.size(), 1u);
  // The folder is asked for with the name typed so far, so a large one need not come over whole;
  // the bound limits it further.
  EXPECT_EQ(sources_.requests[0], (ListingRequest{"/", "h", CompletionList::kFolderBound}));
  sources_.AnswerAll();
  // One change, for the listing's arrival: Update itself does not report, as its caller can read
  // the list at once.
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"cat /home/x", "home/", "hosts"}));
}

TEST_F(CompletionListTest, AWholeListingServesLongerNamesAndACutOneIsAskedAgain) {
  list_.Update("/h");
  sources_.AnswerAll();
  list_.Update("/ho");
  list_.Update("/hom");
  EXPECT_EQ(sources_.requests.size(), 1u) << "the listing of /h holds everything of /ho";
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"home/"});

  std::vector<FolderEntry> many;
  // Five digits each, so the names sort as their numbers do: f10000 to f12499, in the order of the
  // folder.
  for (int i = 0; i < 2500; ++i) many.push_back({"f" + std::to_string(10000 + i), Kind::File});
  sources_.folders["/big/"] = many;
  list_.Update("/big/f");
  sources_.AnswerAll();
  EXPECT_EQ(list_.ShownTexts().size(), CompletionList::kMostShown) << "at most a screenful";
  EXPECT_EQ(list_.ShownTexts().front(), "f10000");
  // f12400 to f12499 are the entries 2,401 to 2,500 and were cut off. The third request of the
  // test, after / and /big/ for f, asks for just these.
  list_.Update("/big/f124");  // beyond the first 2,000 entries
  sources_.AnswerAll();
  ASSERT_EQ(sources_.requests.size(), 3u) << "a listing cut at its bound answers only its own name";
  EXPECT_EQ(sources_.requests.back().prefix, "f124");
  EXPECT_EQ(list_.ShownTexts().front(), "f12400");
}

TEST_F(CompletionListTest, ProgramsOfOneFolderStayWhileTheNextFolderIsAskedFor) {
  sources_.search_path = "/usr/bin:/opt/bin";
  sources_.folders["/usr/bin"].push_back({"nb-usr", Kind::Program});
  for (int i = 0; i < 2500; ++i) sources_.folders["/opt/bin"].push_back({"n" + std::to_string(i), Kind::Program});
  list_.Update("n");
  sources_.AnswerAll();
  list_.Update("nb");  // /usr/bin answers it, then the cut listing of /opt/bin is asked again
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"nb-usr"});
  EXPECT_EQ(sources_.requests.back(), (ListingRequest{"/opt/bin", "nb", CompletionList::kFolderBound, 0, true}));
}

TEST_F(CompletionListTest, OnlyTheSearchPathsFoldersAreListedWithProgramsToldFromFiles) {
  // The slash at the end makes this folder the same string as that of a path typed into it, so one
  // listing can serve both.
  sources_.search_path = "/opt/bin/";
  sources_.folders["/opt/bin/"] = {{"nano", Kind::Program}, {"notes", Kind::File}};
  list_.Update("/opt/bin/n");  // a typed path needs only its folders told
  sources_.AnswerAll();
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"nano", "notes"}));
  list_.Update("n");  // that listing cannot tell which is a program
  sources_.AnswerAll();
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"nano"});
  list_.ReadAhead();
  sources_.AnswerAll();
  list_.Update("/opt/bin/");  // the folder read ahead answers the path typed into it
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"nano", "notes"}));
  // One request for the typed path, one that tells programs, one that reads ahead; the path typed
  // last adds no fourth.
  EXPECT_EQ(sources_.requests, (std::vector<ListingRequest>{{"/opt/bin/", "n", CompletionList::kFolderBound},
                                                            {"/opt/bin/", "n", CompletionList::kFolderBound, 0, true},
                                                            {"/opt/bin/", "", CompletionList::kAheadBound, 0, true}}));
}

TEST_F(CompletionListTest, ClosedItStaysClosedWhenAListingArrives) {
  list_.Update("/h");
  list_.Close();
  sources_.AnswerAll();
  EXPECT_FALSE(list_.is_open());
  EXPECT_EQ(changes_, 0);
}

TEST_F(CompletionListTest, AfterALineRanFoldersAreListedAgain) {
  list_.Update("/h");
  sources_.AnswerAll();
  // Forget marks that a line ran, and what it did to the folders is unknown. This folder has no
  // time to compare, so its listing is simply made again.
  list_.Forget();
  list_.Update("/h");
  EXPECT_EQ(sources_.requests.size(), 2u);
}

TEST_F(CompletionListTest, WhatIsStillBeingListedIsForgottenWhenALineRunsAndWithTheList) {
  list_.Update("/h");
  list_.Forget();
  EXPECT_TRUE(sources_.pending.empty()) << "a listing asked for before the line ran";
  {
    // The block ends this list's life before the last check; its destructor has to take its
    // request back, for `pending` holds its address.
    CompletionList other(sources_, recall_);
    other.Update("/ho");
    EXPECT_EQ(sources_.pending.size(), 1u);
  }
  EXPECT_TRUE(sources_.pending.empty()) << "a listing asked for by a list that is gone";
}

TEST_F(CompletionListTest, OverTheSchedulerTypingOnListsAFolderOnceAndALineRunListsItAnew) {
  sources_.scheduler = &scheduler_;
  // /h starts the listing of /, which will also answer /ho and /hos as it is whole; /x cannot be
  // answered by it and would need another, but is typed over before the first ends.
  for (const char* text : {"/h", "/ho", "/x", "/hos"}) list_.Update(text);
  ASSERT_EQ(threads_.started.size(), 1u) << "one listing of / while it is being made";
  scheduler_.Listed(threads_.started[0].first, {{{"home", Kind::Folder}, {"hosts", Kind::File}}, true});
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"hosts"});
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(threads_.started.size(), 1u) << "/x, no longer typed, is not listed";

  list_.Update("/usr/bin/na");
  ASSERT_EQ(threads_.started.size(), 2u);
  list_.Forget();  // a line ran
  // The running listing began before the line ran and may have missed what the line did, so its
  // answer is thrown away and a third listing is started in its place.
  list_.Update("/usr/bin/na");
  EXPECT_EQ(threads_.started.size(), 2u) << "not while it is being listed";
  scheduler_.Listed(threads_.started[1].first, {{{"nano", Kind::Program}}, true});
  EXPECT_FALSE(list_.is_open()) << "a listing begun before the line ran is not shown after it";
  ASSERT_EQ(threads_.started.size(), 3u);
  scheduler_.Listed(threads_.started[2].first, {{{"nano", Kind::Program}, {"nautilus", Kind::Program}}, true});
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"nano", "nautilus"}));
}

struct KeptCase {
  const char* name;
  bool changed;  // the folder changed while the line ran
  std::vector<std::string> shown_after;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptListingTest : public CompletionListTest, public testing::WithParamInterface<KeptCase> {};

// Update shows the old listing and sends one request that carries its time, 5. A folder still at 5
// answers "unchanged" with no entries and no change is reported; at 6 it is read, hub appears and
// one change is reported.
TEST_P(KeptListingTest, IsShownAtOnceAfterALineRanAndReadAgainOnlyWhenItsFolderChanged) {
  const KeptCase& c = GetParam();
  sources_.changed_at["/"] = 5;
  list_.Update("/h");
  sources_.AnswerAll();
  list_.Forget();  // a line ran
  if (c.changed) {
    // The new entry and the new time go together: with the time left at 5 the fake would answer as
    // unchanged and hub would not be seen.
    sources_.folders["/"].push_back({"hub", Kind::File});
    sources_.changed_at["/"] = 6;
  }
  list_.Update("/h");
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"home/", "hosts"})) << "no wait on the disk";
  ASSERT_EQ(sources_.requests.size(), 2u);
  ListingRequest checked{"/", "h", CompletionList::kFolderBound};
  checked.unless_changed_at = 5;
  EXPECT_EQ(sources_.requests[1], checked);
  changes_ = 0;
  sources_.AnswerAll();
  EXPECT_EQ(list_.ShownTexts(), c.shown_after);
  EXPECT_EQ(changes_, c.changed ? 1 : 0);
  list_.Update("/ho");
  list_.Update("/h");
  EXPECT_EQ(sources_.requests.size(), 2u) << "asked once after the line ran";
  EXPECT_EQ(list_.ShownTexts(), c.shown_after);
}

INSTANTIATE_TEST_SUITE_P(Folders, KeptListingTest,
                         testing::Values(KeptCase{"Unchanged", false, {"home/", "hosts"}},
                                         KeptCase{"Changed", true, {"home/", "hosts", "hub"}}),
                         [](const testing::TestParamInfo<KeptCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(CompletionListTest, AShownBoxReadsThePathAheadAndTypingDoesNotDropIt) {
  sources_.search_path = "/usr/bin:/opt/bin";
  sources_.registered = {"nexus"};
  list_.ReadAhead();
  // Each folder of the path is asked for without a name, so that any first letter can be answered
  // from it.
  EXPECT_EQ(sources_.requests, (std::vector<ListingRequest>{{"/usr/bin", "", CompletionList::kAheadBound, 0, true},
                                                            {"/opt/bin", "", CompletionList::kAheadBound, 0, true}}));
  // From here nexus can come only from the names taken by ReadAhead, which the check for "ne"
  // relies on.
  sources_.registered.clear();  // read already
  list_.Update("x");            // typed before the folders answered
  EXPECT_EQ(sources_.pending.size(), 2u) << "the reading ahead is not the typing's to forget";
  sources_.AnswerAll();
  for (const char* text : {"n", "na", "nb", "ne"}) list_.Update(text);
  EXPECT_EQ(sources_.requests.size(), 2u) << "no key asks for a listing";
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"nexus"});
  list_.Update("na");
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"nano", "nautilus"}));
}

TEST_F(CompletionListTest, AfterALineRanThePathsProgramsShowAtOnceAndWhatChangedFollows) {
  sources_.search_path = "/usr/bin";
  sources_.changed_at["/usr/bin"] = 3;
  list_.ReadAhead();
  sources_.AnswerAll();
  sources_.search_path = "/opt/bin:/usr/bin";  // the line changed PATH
  sources_.folders["/usr/bin"].push_back({"nvim", Kind::Program});
  sources_.changed_at["/usr/bin"] = 4;  // and installed a program
  list_.Forget();
  list_.Update("n");
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"nano", "nautilus", "nmcli"})) << "no wait on the disk";
  ListingRequest checked{"/usr/bin", "", CompletionList::kAheadBound, 0, true};
  checked.unless_changed_at = 3;
  ASSERT_EQ(sources_.requests.size(), 3u);
  // /opt/bin is new to the path and is asked for the typed name only; /usr/bin was read ahead, so
  // it is shown as it was and checked whole against its time, 3.
  EXPECT_EQ(sources_.requests[1], (ListingRequest{"/opt/bin", "n", CompletionList::kFolderBound, 0, true}));
  EXPECT_EQ(sources_.requests[2], checked);
  sources_.AnswerAll();
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"nano", "nautilus", "nb", "nmcli", "nvim"}));
  list_.Update("nv");
  EXPECT_EQ(sources_.requests.size(), 3u);
  list_.Forget();  // nothing changed this time
  list_.Update("nv");
  sources_.AnswerAll();
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"nvim"});
  EXPECT_EQ(sources_.requests.size(), 5u) << "each folder's time asked once, and nothing read";
}

struct OpenedCase {
  const char* name;
  std::size_t others;  // entries before the names of f1 in /big/
  std::vector<ListingRequest> requests;
};

void PrintTo(const OpenedCase& c, std::ostream* os) { *os << c.name; }

class OpenedFolderTest : public CompletionListTest, public testing::WithParamInterface<OpenedCase> {
 protected:
  // Hands each listing that the threads started and that is not answered yet its
  // entries of `sources_.folders`.
  void AnswerStarted() {
    // The size is read on each pass, because Listed may start a further listing, which this loop
    // then answers too. `answered_` stays between calls, so no listing is answered twice.
    for (; answered_ < threads_.started.size(); ++answered_) {
      // A copy, not a reference: `started` may grow and move its elements during Listed.
      const auto [id, request] = threads_.started[answered_];
      FolderListing listing{{}, true};
      for (const FolderEntry& entry : sources_.folders[request.folder]) {
        if (!NameStartsWith(entry.name, request.prefix, kLinuxCompletion)) continue;
        if (listing.entries.size() == request.bound) {
          listing.whole = false;
          break;
        }
        listing.entries.push_back(AsListed(entry, request));
      }
      scheduler_.Listed(id, std::move(listing));
    }
  }

  std::size_t answered_ = 0;
};

TEST_P(OpenedFolderTest, TheSeparatorReadsTheFolderWholeForTheNamesTypedNext) {
  const OpenedCase& c = GetParam();
  sources_.scheduler = &scheduler_;
  std::vector<FolderEntry>& big = sources_.folders["/big/"];
  // When there are kAheadBound of these, they fill the listing and the three names of f fall
  // outside it; that is why the second case has to ask again, for f1.
  for (std::size_t i = 0; i < c.others; ++i) big.push_back({"e" + std::to_string(i), Kind::File});
  for (const char* name : {"f10", "f11", "f12"}) big.push_back({name, Kind::File});
  list_.Update("/big/");
  list_.Update("/big/f1");  // typed before the folder answered: it waits for that listing
  ASSERT_EQ(threads_.started.size(), 1u) << "the folder is read once";
  EXPECT_EQ(threads_.started[0].second, (ListingRequest{"/big/", "", CompletionList::kAheadBound}));
  EXPECT_FALSE(list_.is_open()) << "nothing of the folder before it is read";
  // In the second case this also answers the request for f1, which is made when the cut listing
  // arrives.
  AnswerStarted();
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"f10", "f11", "f12"}));
  // Narrowing and widening again asks for nothing new: the folder was read whole, or the listing
  // for f1 holds f12 too.
  for (const char* text : {"/big/f12", "/big/f1"}) list_.Update(text);
  AnswerStarted();
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"f10", "f11", "f12"}));
  std::vector<ListingRequest> requests;
  for (const auto& [id, request] : threads_.started) requests.push_back(request);
  EXPECT_EQ(requests, c.requests);
}

INSTANTIATE_TEST_SUITE_P(Folders, OpenedFolderTest,
                         testing::Values(OpenedCase{"Whole", 100, {{"/big/", "", CompletionList::kAheadBound}}},
                                         OpenedCase{"BeyondTheBound",
                                                    CompletionList::kAheadBound,
                                                    {{"/big/", "", CompletionList::kAheadBound},
                                                     {"/big/", "f1", CompletionList::kFolderBound}}}),
                         [](const testing::TestParamInfo<OpenedCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(CompletionListTest, AFolderNamedWholeIsReadBeforeItsSeparatorIsTyped) {
  sources_.folders["/home/"] = {{"ann", Kind::Folder}, {"bob", Kind::Folder}};
  list_.Update("/ho");
  sources_.AnswerAll();
  list_.Update("/hosts");  // a file's name
  EXPECT_EQ(sources_.requests.size(), 1u) << "only a folder is read ahead";
  // home is known to be a folder from the listing for /ho, so its contents are asked for already,
  // under the path with the separator that the next key would give.
  list_.Update("/home");
  ASSERT_EQ(sources_.requests.size(), 2u);
  EXPECT_EQ(sources_.requests[1], (ListingRequest{"/home/", "", CompletionList::kAheadBound}));
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"home/"});
  list_.Update("/home/");
  EXPECT_EQ(sources_.requests.size(), 2u) << "the separator finds it being read";
  sources_.AnswerAll();
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"ann/", "bob/"}));
  list_.Update("/home/b");
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"bob/"});
  EXPECT_EQ(sources_.requests.size(), 2u);
}

TEST_F(CompletionListTest, AFolderReadWholeStaysUntilAFewMoreAreOpened) {
  list_.Update("/usr/bin/");
  sources_.AnswerAll();
  // Folders the fake does not know, so each is read as empty and whole. With /usr/bin/ that makes
  // nine: the eight newest stay, and the first has to go.
  for (int i = 0; i < 8; ++i) {
    list_.Update("/d" + std::to_string(i) + "/");
    sources_.AnswerAll();
  }
  list_.Update("/d7/x");
  list_.Update("/d0/");
  EXPECT_EQ(sources_.requests.size(), 9u) << "the newest are kept";
  list_.Update("/usr/bin/n");
  sources_.AnswerAll();
  ASSERT_EQ(sources_.requests.size(), 10u) << "the oldest is read again";
  EXPECT_EQ(sources_.requests.back(), (ListingRequest{"/usr/bin/", "n", CompletionList::kFolderBound}));
}

TEST_F(CompletionListTest, UpAndDownGoThroughNoneAtBothEnds) {
  list_.Update("/h");
  sources_.AnswerAll();
  ASSERT_EQ(list_.matches().size(), 2u);
  std::vector<int> seen;
  for (int step : {1, 1, 1, -1, -1, -1}) {
    list_.Move(step);
    seen.push_back(list_.selected());
  }
  // -1 is no selection and takes a place of its own between the last match and the first, so with
  // two matches three steps go once round.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, -1, 1, 0, -1}));
  list_.Move(1);
  ASSERT_NE(list_.Selected(), nullptr);
  EXPECT_EQ(list_.Selected()->line, "/home/");
}

// A large folder read in parts, over the scheduler.
class FolderInPartsTest : public CompletionListTest {
 protected:
  // Listings go to the scheduler, so each test plays the thread: ListedPart hands over some
  // entries, and Listed ends the listing with those not handed over yet.
  FolderInPartsTest() { sources_.scheduler = &scheduler_; }
  // at() throws when that listing was not started, so the test fails there instead of reading past
  // the end.
  ListingId Started(std::size_t index) const { return threads_.started.at(index).first; }
  static std::vector<FolderEntry> Files(const std::vector<std::string>& names) {
    std::vector<FolderEntry> files;
    for (const std::string& name : names) files.push_back({name, Kind::File});
    return files;
  }
};

TEST_F(FolderInPartsTest, ShowsTheFirstPartAtOnceAndAppendsTheRestKeepingTheSelection) {
  list_.Update("/big/");
  ASSERT_EQ(threads_.started.size(), 1u);
  scheduler_.ListedPart(Started(0), Files({"m1", "k1"}));
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"k1", "m1"})) << "the first part, in the list's order";
  EXPECT_EQ(changes_, 1);
  list_.Move(1);
  list_.Move(1);
  ASSERT_EQ(list_.selected(), 1);

  // The new entries go after those shown: a1 would sort to the top, but putting it there would
  // move the selected entry down.
  scheduler_.ListedPart(Started(0), Files({"a1", "z1"}));
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"k1", "m1", "a1", "z1"}))
      << "what is shown keeps its place, what is read later comes after";
  EXPECT_EQ(list_.Selected()->line, "/big/m1");
  std::vector<std::string> rest;
  for (int i = 0; i < 20; ++i) rest.push_back("b" + std::to_string(i));
  // With the four already shown, these 20 names come to more than is shown; the list stops at
  // kMostShown and drops no entry it already shows.
  scheduler_.Listed(Started(0), {Files(rest), true});
  ASSERT_EQ(list_.matches().size(), CompletionList::kMostShown) << "filled to a screenful";
  EXPECT_EQ(list_.ShownTexts()[4], "b0");
  EXPECT_EQ(list_.Selected()->line, "/big/m1");
  EXPECT_EQ(changes_, 3);

  list_.Update("/big/");
  EXPECT_EQ(list_.ShownTexts()[0], "a1") << "the next key finds the matches in their order";
  EXPECT_EQ(threads_.started.size(), 1u) << "from the folder read";
}

TEST_F(FolderInPartsTest, ANameTypedWhileTheFolderIsReadIsAnsweredByItsParts) {
  list_.Update("/big/");
  // The listing under way is of the whole folder and can answer this name, so a1 is passed over
  // and no second listing starts.
  list_.Update("/big/b");
  scheduler_.ListedPart(Started(0), Files({"a1", "b1"}));
  EXPECT_EQ(list_.ShownTexts(), std::vector<std::string>{"b1"});
  list_.Update("/big/b1");  // the one match typed whole: no list
  // Coming back gathers the matches from what has been read so far, b1; b2 and then b0 are put
  // after it as they arrive, though b0 sorts first.
  list_.Update("/big/b");
  scheduler_.ListedPart(Started(0), Files({"b2", "c1"}));
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"b1", "b2"}));
  scheduler_.Listed(Started(0), {Files({"b0"}), true});
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"b1", "b2", "b0"}));
  EXPECT_EQ(threads_.started.size(), 1u) << "the folder is read once";
}

TEST_F(FolderInPartsTest, AFolderListedBeforeALineRanStaysUntilItIsReadToItsEnd) {
  list_.Update("/big/");
  scheduler_.Listed(Started(0), {Files({"a1", "b1"}), true, 7});
  list_.Forget();  // a line ran
  list_.Update("/big/");
  ASSERT_EQ(threads_.started.size(), 2u);
  EXPECT_EQ(threads_.started[1].second.unless_changed_at, 7);
  // A part may not replace a complete older listing, since b1 would vanish before it is known to
  // be gone.
  scheduler_.ListedPart(Started(1), Files({"c1"}));
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"a1", "b1"})) << "not a part of it";
  // Now c1 of the part and a1 make up the folder as read at 9, and b1, which was in neither, goes.
  scheduler_.Listed(Started(1), {Files({"a1"}), true, 9});
  EXPECT_EQ(list_.ShownTexts(), (std::vector<std::string>{"a1", "c1"}));
}

}  // namespace
}  // namespace quorvast
