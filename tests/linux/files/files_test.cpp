// Whole files on POSIX: what a read gives, what a replace leaves when any step of it
// fails, what a writer killed at random moments leaves, what two writers at once
// leave, and which places hold a file of the user's alone.
#include "posix/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "command/history_file.h"
#include "core/settings_test_support.h"
#include "posix/unique_fd.h"
#include "settings/private_profile.h"
#include "settings/settings.h"
#include "shared/files_test_support.h"
#include "shared/settings_writer.h"

namespace quorvast::fltk {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TestFolder;
using testing_support::WriteBytes;

using testing_support::kNewSettings;
using testing_support::kOldSettings;

// The real calls, with one of them made to fail, or to do only part of its work.
class FailingCalls final : public posix::FileCalls {
 public:
  // OpenNew to Rename each make one call fail. ShortWrites and ShortReads fail nothing: the call
  // succeeds with one byte at a time, so only a caller that loops until it is done gets through.
  enum class Step { None, OpenNew, Write, ShortWrites, Sync, Close, Rename, ReadPartway, ShortReads };
  explicit FailingCalls(Step step) : step_(step) {}

  int Open(const char* path, int flags, mode_t mode) const override {
    // Only an open that may create a file is refused. Opens without O_CREAT go to the real call,
    // so the failure falls on the new file and not on a plain read.
    if (step_ == Step::OpenNew && (flags & O_CREAT) != 0) return Fail(EACCES);
    return posix::FileCalls::Open(path, flags, mode);
  }
  // With ReadPartway the first call gives at most 4 bytes and the next fails with EIO, so the
  // caller already holds some bytes when the error comes. The count moves only in that step,
  // because the && stops before it in the others.
  ssize_t Read(int fd, void* buffer, size_t size) const override {
    if (step_ == Step::ShortReads) size = 1;
    if (step_ == Step::ReadPartway && reads_++ > 0) return Fail(EIO);
    return posix::FileCalls::Read(fd, buffer, step_ == Step::ReadPartway ? 4 : size);
  }
  // A full disk is played by ENOSPC before a byte is written. With ShortWrites a caller that hands
  // over 10 bytes is told 1 and has to come back with the other 9.
  ssize_t Write(int fd, const void* data, size_t size) const override {
    if (step_ == Step::Write) return Fail(ENOSPC);
    return posix::FileCalls::Write(fd, data, step_ == Step::ShortWrites ? 1 : size);
  }
  int Sync(int fd) const override {
    // Counted before the outcome is chosen, so a flush that is made to fail counts too.
    ++syncs_;
    return step_ == Step::Sync ? Fail(EIO) : posix::FileCalls::Sync(fd);
  }
  int Close(int fd) const override {
    // The descriptor is really closed even when a failure is reported; otherwise the CloseFails
    // case would leak it into the rest of the run.
    const int closed = posix::FileCalls::Close(fd);
    return step_ == Step::Close ? Fail(EIO) : closed;
  }
  int Rename(const char* from, const char* to) const override {
    // The real rename is not reached when it is refused, so the old file is still under its name
    // and the new one is left for the caller to remove.
    return step_ == Step::Rename ? Fail(EXDEV) : posix::FileCalls::Rename(from, to);
  }

  int syncs() const { return syncs_; }

 private:
  // Fails as the system's calls do, with -1 and the reason in errno, so that the code under test
  // takes the same path as for a real error.
  static int Fail(int error) {
    errno = error;
    return -1;
  }

  Step step_;
  // The counters are mutable because the calls they count are const in the base class. They belong
  // to one object, so each test that makes its own starts from zero.
  mutable int reads_ = 0;
  mutable int syncs_ = 0;
};
using Step = FailingCalls::Step;

using PosixFilesTest = testing_support::FilesTest;

using ReplaceCase = testing_support::ReplaceCase<Step>;

class PosixReplaceTest : public PosixFilesTest, public testing::WithParamInterface<ReplaceCase> {};

// Runs one replace over the old file with the case's step misbehaving. The return value, the
// file's bytes and the folder's listing must agree: a replace that reports failure has to leave
// the old bytes, and either way the new file's name must be gone.
TEST_P(PosixReplaceTest, LeavesTheOldFileWholeWhenAStepFails) {
  const ReplaceCase& c = GetParam();
  WriteBytes(File(), kOldSettings);
  const FailingCalls calls(c.failing);
  EXPECT_EQ(posix::PosixFiles(calls).Replace(Path(), kNewSettings), c.replaced);
  EXPECT_EQ(ReadBytes(File()), c.replaced ? kNewSettings : kOldSettings);
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"}) << "no new file left behind";
}

// The first two cases must succeed: WritesInPieces shows that short writes are carried on and not
// taken for an error. In the other five a single failing step has to turn the whole replace into
// false.
INSTANTIATE_TEST_SUITE_P(Steps, PosixReplaceTest,
                         testing::Values(ReplaceCase{"NothingFails", Step::None, true},
                                         ReplaceCase{"WritesInPieces", Step::ShortWrites, true},
                                         ReplaceCase{"NewFileRefused", Step::OpenNew, false},
                                         ReplaceCase{"WriteFails", Step::Write, false},
                                         ReplaceCase{"FlushFails", Step::Sync, false},
                                         ReplaceCase{"CloseFails", Step::Close, false},
                                         ReplaceCase{"RenameRefused", Step::Rename, false}),
                         testing_support::CaseName());

TEST_F(PosixFilesTest, AReplaceFlushesTheFileAndThenItsFolder) {
  const FailingCalls calls(Step::None);
  EXPECT_TRUE(posix::PosixFiles(calls).Replace(Path(), kNewSettings));
  // One flush is for the new file's data and one for the folder, which holds the rename. Without
  // the second, a power cut could undo a replace that was already reported as done.
  EXPECT_EQ(calls.syncs(), 2);
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
}

TEST_F(PosixFilesTest, AStaleLinkInPlaceOfTheNewFileIsNotFollowed) {
  WriteBytes(File(), kOldSettings);
  const fs::path elsewhere = folder_.path() / "elsewhere";
  WriteBytes(elsewhere, "not to be touched");
  // The link has the new file's plain name with no process number in it. If a replace opened that
  // name and followed it, the new settings would land in elsewhere, which the last check would
  // show.
  fs::create_symlink(elsewhere, folder_.path() / "cmdline.ini.new");
  EXPECT_TRUE(SystemFiles().Replace(Path(), kNewSettings));
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
  EXPECT_EQ(ReadBytes(elsewhere), "not to be touched");
}

using ReadCase = testing_support::ReadCase<Step>;

class PosixReadTest : public PosixFilesTest, public testing::WithParamInterface<ReadCase> {};

// The file is whole on disk in each case, so the outcome depends only on how the calls deliver it.
TEST_P(PosixReadTest, ReadsTheWholeFileOrFails) {
  const ReadCase& c = GetParam();
  WriteBytes(File(), kNewSettings);
  const FailingCalls calls(c.failing);
  const FileRead read = posix::PosixFiles(calls).Read(Path());
  EXPECT_EQ(read.outcome, c.outcome);
  // A failed read must hand back no bytes. In FailsPartway 4 of them had already arrived, and a
  // caller given those could take them for the whole file.
  EXPECT_EQ(read.bytes, c.outcome == FileRead::Outcome::Read ? kNewSettings : "");
}

INSTANTIATE_TEST_SUITE_P(Steps, PosixReadTest,
                         testing::Values(ReadCase{"Whole", Step::None, FileRead::Outcome::Read},
                                         ReadCase{"InPieces", Step::ShortReads, FileRead::Outcome::Read},
                                         ReadCase{"FailsPartway", Step::ReadPartway, FileRead::Outcome::Failed}),
                         testing_support::CaseName());

// Missing and Failed are kept apart: nothing at the path, a missing parent folder and an empty
// path are Missing, while something that is there but is no plain file is Failed.
TEST_F(PosixFilesTest, WhatIsNoReadableFileIsMissingOrFailed) {
  const Files& files = SystemFiles();
  EXPECT_EQ(files.Read(Path()).outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read(TestFolder::Utf8Of(folder_.path() / "no" / "cmdline.ini")).outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read("").outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read(folder_.Utf8()).outcome, FileRead::Outcome::Failed) << "a folder";
  // A plain blocking open of a FIFO for reading waits until someone opens it for writing. Nobody
  // does here, so a read that waited would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  EXPECT_EQ(files.Read(Path()).outcome, FileRead::Outcome::Failed) << "a FIFO, without waiting for a writer";
  EXPECT_FALSE(files.Replace(Path(), kNewSettings)) << "nor is a FIFO replaced";
}

// Declared ahead because the test below needs it; the definition stands with the tests of the
// user's own places, which use it as well.
bool GroupOfUserAlone(const passwd& user);

// The group's write counts as others' unless the group is the user's alone (Debian 13's
// umask 002 makes every folder of the user's so).
TEST_F(PosixFilesTest, OthersMayChangeAFolderThatTheGroupOrOthersMayWrite) {
  const fs::path folder = folder_.path() / "shared";
  fs::create_directory(folder);
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  // An owner of -1 leaves the owner as it is. The group is set outright because a new folder can
  // take its group from its parent instead of from the user.
  ASSERT_EQ(chown(folder.c_str(), static_cast<uid_t>(-1), user->pw_gid), 0);
  const bool group_is_others = !GroupOfUserAlone(*user);
  // Only 0775 depends on the machine: its group may write, so the answer is true just where the
  // group has someone else in it. 0757 and 0777 let others write whatever the group is.
  for (const auto& [mode, others] :
       {std::pair{0700, false}, {0755, false}, {0775, group_is_others}, {0757, true}, {0777, true}}) {
    // chmod sets the exact mode, while the mode of a newly made folder is cut down by the umask.
    ASSERT_EQ(chmod(folder.c_str(), static_cast<mode_t>(mode)), 0);
    EXPECT_EQ(SystemFiles().OthersMayChange(TestFolder::Utf8Of(folder)), others) << std::oct << mode;
  }
  // A path with no folder behind it gives false, the same answer as a folder that only the user
  // may write.
  EXPECT_FALSE(SystemFiles().OthersMayChange(""));
  EXPECT_FALSE(SystemFiles().OthersMayChange(TestFolder::Utf8Of(folder_.path() / "missing")));
}

TEST_F(PosixFilesTest, AFileThatCannotBeOpenedFailsTheRead) {
  WriteBytes(File(), kOldSettings);
  fs::permissions(File(), fs::perms::none);
  // Asks whether this user can open the file in spite of its mode, as root can. It has to be asked
  // while the permissions are still off.
  const bool readable = std::ifstream(File()).is_open();
  const FileRead read = SystemFiles().Read(Path());
  // The permissions come back before the skip or the check, so both ways out of the test leave an
  // ordinary file.
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  if (readable) GTEST_SKIP() << "this user may read any file";
  EXPECT_EQ(read.outcome, FileRead::Outcome::Failed);
}

// Starts the writer with `arguments`; its standard output goes to `output` when given.
pid_t SpawnWriter(std::vector<std::string> arguments, int output = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The redirection takes place in the child alone. With the default of -1 the writer keeps this
  // process's standard output.
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  arguments.insert(arguments.begin(), QUORVAST_SETTINGS_WRITER);
  std::vector<char*> argv;
  // The pointers go into the strings themselves, so they are taken only after the program's path
  // was put in front: that insert can move the strings. The vector must not change again before
  // the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns its error instead of setting errno, and on failure the number in pid is
  // not to be relied on, hence the reset to -1. Callers test for a number above 0.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Starts the writer on the folder; its standard output comes back through `ready`.
pid_t StartWriter(const std::string& folder, int& ready) {
  int pipe_ends[2];
  // O_CLOEXEC keeps both pipe ends out of the started program; the copy made onto its standard
  // output does not inherit the flag and stays open.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return -1;
  const pid_t pid = SpawnWriter({folder}, pipe_ends[1]);
  // This process's write end has to go: while it is open, a read from the pipe would wait for ever
  // if the writer died without a word, instead of seeing the end.
  close(pipe_ends[1]);
  // The caller owns this end and closes it. When no pipe could be made, ready keeps the value it
  // had.
  ready = pipe_ends[0];
  return pid;
}

// Each round starts a writer, lets it run for a random time and kills it, then compares the file
// with the two whole contents. A round begins with whatever the one before left, so the old and
// the new file both serve as starting points.
TEST_F(PosixFilesTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
  using testing_support::WriterFile;
  WriteBytes(File(), WriterFile(false));
  std::mt19937 random(std::random_device{}());
  int whole_old = 0;
  int whole_new = 0;
  for (int round = 0; round < 300; ++round) {
    int ready = -1;
    const pid_t writer = StartWriter(folder_.Utf8(), ready);
    ASSERT_GT(writer, 0);
    char line[16];
    // Waits for the writer's first output, so that the delay is measured from a writer at work and
    // not from a program still loading.
    ASSERT_GT(read(ready, line, sizeof line), 0) << "the writer never started";
    close(ready);
    // Between 0 and 3999 microseconds, drawn anew each round, to spread the kills over the steps
    // of a write.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    kill(writer, SIGKILL);
    int status = 0;
    // The file is read only after the writer is reaped; until then it might still be changing. How
    // it ended is not checked.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    const std::string left = ReadBytes(File());
    const bool is_old = left == WriterFile(false);
    // Anything else, such as an empty or a cut-off file, ends the test at once, and its size tells
    // how far the write had come.
    ASSERT_TRUE(is_old || left == WriterFile(true)) << "round " << round << ": " << left.size() << " bytes";
    (is_old ? whole_old : whole_new)++;
  }
  // Both show up when the kills land throughout the writes.
  RecordProperty("old", whole_old);
  RecordProperty("new", whole_new);
}

// The number a counting writer wrote last, as the file holds it; 0 before its first.
unsigned long CountIn(std::string_view text, std::string_view key) {
  // A missing key counts as 0. A value that does not begin with a number makes stoul throw, which
  // fails the test.
  const std::optional<std::string> value = ProfileValue(text, "Cmdline", key);
  return value ? std::stoul(*value) : 0;
}

// Each writer counts up under its own key in the same file, and both also write one shared key. An
// update lost between them would show as a count that goes back, or as a last count below kWrites.
TEST_F(PosixFilesTest, TwoWritersAtOnceNeitherTearNorLoseAValue) {
  constexpr unsigned long kWrites = 1000;
  const pid_t writers[] = {SpawnWriter({folder_.Utf8(), "a", std::to_string(kWrites)}),
                           SpawnWriter({folder_.Utf8(), "b", std::to_string(kWrites)})};
  ASSERT_GT(writers[0], 0);
  ASSERT_GT(writers[1], 0);
  // While they write, every read finds the file whole, and neither's count goes back.
  unsigned long seen[2] = {0, 0};
  int running = 2;
  int statuses[2] = {0, 0};
  bool ended[2] = {false, false};
  while (running > 0) {
    const FileRead read = SystemFiles().Read(Path());
    // The test starts without a file, so a missing one is fine until the first count is seen. From
    // then on a replace must not leave a moment without the file.
    if (seen[0] + seen[1] > 0) {
      ASSERT_EQ(read.outcome, FileRead::Outcome::Read) << "the file went missing";
    }
    if (read.outcome == FileRead::Outcome::Read) {
      ASSERT_TRUE(read.bytes.starts_with("[Cmdline]\r\n") && read.bytes.ends_with("\r\n")) << read.bytes;
      for (int writer = 0; writer < 2; ++writer) {
        const unsigned long count = CountIn(read.bytes, writer == 0 ? "a" : "b");
        // Equal counts are fine, since two reads can fall between two writes. Going from 7 back to
        // 6 would mean that the other writer put back a file it had read too early.
        ASSERT_GE(count, seen[writer]) << "a value of writer " << writer << " was lost: " << read.bytes;
        seen[writer] = count;
      }
    }
    for (int writer = 0; writer < 2; ++writer) {
      // WNOHANG returns 0 while the writer runs, so the loop goes on reading. A writer already
      // reaped must not be waited for again: that call would fail, and ended prevents it.
      if (!ended[writer] && waitpid(writers[writer], &statuses[writer], WNOHANG) == writers[writer]) {
        ended[writer] = true;
        --running;
      }
    }
  }
  // A writer that was killed or reported an error fails the test here, before its counts are
  // looked at.
  for (const int status : statuses) ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string text = ReadBytes(File());
  EXPECT_EQ(CountIn(text, "a"), kWrites) << text;
  EXPECT_EQ(CountIn(text, "b"), kWrites) << text;
  const std::optional<std::string> last = ProfileValue(text, "Cmdline", testing_support::kSharedKey);
  // Either writer may have been the last to set the shared key, but what stands there must be that
  // one's final value, not an earlier one.
  EXPECT_TRUE(last == "a 1000" || last == "b 1000") << text;
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"}) << "no new file left behind";
}

// Three copies of the box adding the lines they run to the kept lines' file at once,
// one of them on a slow disk: each replace is taken only while the file is as it was
// read, and tried again from the other's file otherwise, so that no line is lost; no
// copy takes another's new file away.
TEST_F(PosixFilesTest, ThreeCopiesAddingKeptLinesAtOnceOneOnASlowDiskLoseNone) {
  using testing_support::kLinesOfEach;
  std::vector<pid_t> writers;
  for (const char* name : testing_support::kLineWriters) {
    std::vector<std::string> arguments{folder_.Utf8(), name, std::to_string(kLinesOfEach), "lines"};
    // The slow writer gets a fifth argument after the folder, its name, the number of lines and
    // the word lines.
    if (testing_support::LineWriterMode(name) != "lines") arguments.push_back("slow");
    writers.push_back(SpawnWriter(arguments));
    ASSERT_GT(writers.back(), 0);
  }
  // They are started together and waited for in turn; the order of waiting does not matter, as the
  // file is read only when the last has ended.
  for (const pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const std::string text = ReadBytes(folder_.path() / std::string(kHistoryFileName));
  // The order in which the copies get their lines in differs from run to run, so both sides are
  // compared sorted.
  EXPECT_EQ(testing_support::SortedEntries(text), testing_support::AllWritersLines()) << "a line was lost";
  // Parsing the file and writing it out again must give the same bytes, so a torn or misshapen
  // line shows up even if the entries match.
  EXPECT_EQ(FormatHistory(ParseHistory(text)), text) << "every line of the file of its form";
  EXPECT_EQ(Names(), std::vector<std::string>{std::string(kHistoryFileName)}) << "no new file left behind";
}

TEST_F(PosixFilesTest, AWriterWhoseLockIsHeldElsewhereStillWrites) {
  WriteBytes(File(), kOldSettings);
  // A flock lock belongs to the open file it was taken through. A second open of the folder
  // therefore meets it as a stranger's, even in this same process, and it is held until the test
  // ends.
  const posix::UniqueFd holder(open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(holder);
  ASSERT_EQ(flock(holder.get(), LOCK_EX), 0);
  EXPECT_TRUE(WriteProfileValue(SystemFiles(), Path(), "Cmdline", "left", "3")) << "given up waiting, it writes";
  // The key that was there is kept and the new one follows it, so writing without the lock still
  // starts from the file's present content.
  EXPECT_EQ(ReadBytes(File()), "[Cmdline]\r\ntop=1\r\nleft=3\r\n");
}

TEST_F(PosixFilesTest, TheNewFilesOfEachReplaceHaveNamesOfTheirOwn) {
  WriteBytes(File(), kOldSettings);
  // A file at this process's first name, left by one that had the same number before.
  const fs::path taken = folder_.path() / NewFileName("cmdline.ini", static_cast<unsigned long>(getpid()), 0);
  WriteBytes(taken, "another writer's");
  const fs::path elsewhere = folder_.path() / "elsewhere";
  WriteBytes(elsewhere, "not to be touched");
  // The next number is taken as well, this time by a link. A replace that opened it and followed
  // it would overwrite elsewhere.
  fs::create_symlink(elsewhere, folder_.path() / NewFileName("cmdline.ini", static_cast<unsigned long>(getpid()), 1));
  EXPECT_TRUE(SystemFiles().Replace(Path(), kNewSettings));
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
  EXPECT_EQ(ReadBytes(elsewhere), "not to be touched");
  // The name carries this process's own number, so the replace may remove it although the process
  // is running.
  EXPECT_FALSE(fs::exists(taken)) << "a new file left by an earlier write goes after the replace";
}

// A replace takes away only the new files that it may: its own process's and those of
// processes that ended; one of a process that runs may be that copy's write under way.
TEST_F(PosixFilesTest, AReplaceLeavesTheNewFileOfAProcessThatRuns) {
  WriteBytes(File(), kOldSettings);
  // The parent is a process other than this one that is running during the test, so its number
  // makes a name that must be respected.
  const fs::path running = folder_.path() / NewFileName("cmdline.ini", static_cast<unsigned long>(getppid()), 0);
  // Linux gives no process number above 4194304, so no running process can have this one.
  const fs::path ended = folder_.path() / NewFileName("cmdline.ini", 2000000001, 0);
  // This name has no process number, so there is no owner to ask about and it may go.
  const fs::path earlier = folder_.path() / "cmdline.ini.new";
  for (const fs::path& left : {running, ended, earlier}) WriteBytes(left, "left");
  EXPECT_TRUE(SystemFiles().Replace(Path(), kNewSettings));
  EXPECT_EQ(ReadBytes(running), "left") << "another copy's write, under way";
  EXPECT_FALSE(fs::exists(ended)) << "left by a process that ended";
  EXPECT_FALSE(fs::exists(earlier)) << "of an earlier version";
}

// A replace that checks first writes nothing where the file changed since it was read,
// and leaves no new file.
TEST_F(PosixFilesTest, AReplaceThatChecksFirstReplacesOnlyAnUnchangedFile) {
  WriteBytes(File(), kOldSettings);
  // The function passed in stands for the caller's check of the file. Answering false gives
  // Changed, an outcome of its own, which lets a caller read again and retry.
  EXPECT_EQ(SystemFiles().ReplaceIfUnchanged(
                Path(), kNewSettings, [] { return false; }, LockHeld::No),
            ReplaceOutcome::Changed);
  EXPECT_EQ(ReadBytes(File()), kOldSettings);
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"}) << "no new file left behind";
  EXPECT_EQ(SystemFiles().ReplaceIfUnchanged(
                Path(), kNewSettings, [] { return true; }, LockHeld::No),
            ReplaceOutcome::Replaced);
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
}

// Another user: nobody, when this user may give files away (root); else none.
std::optional<uid_t> AnotherUser() {
  // Only root may give files to another user, so for anyone else the cases that need one are
  // skipped.
  if (geteuid() != 0) return std::nullopt;
  const passwd* nobody = getpwnam("nobody");
  return nobody != nullptr ? std::optional<uid_t>(nobody->pw_uid) : std::nullopt;
}

// One row of the table: the folder's mode, what stands at the file's name, who owns the folder,
// and in users_own the answer expected.
struct PlaceCase {
  const char* name;
  mode_t folder_mode;
  enum class Link { None, ToOwnFile, ToAnothersFile, Dangling, AnothersToOwnFile } link;
  bool folder_anothers;
  bool users_own;
  // The folder's group: the user's primary one, or one that is not.
  enum class Group { Primary, Another } group = Group::Primary;
};
using Link = PlaceCase::Link;
// GoogleTest prints a parameter through this; without it a failing case would be shown as raw
// bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// Whether no other account has the user's primary group, as theirs or as a member.
bool GroupOfUserAlone(const passwd& user) {
  const group* entry = getgrgid(user.pw_gid);
  // A group that cannot be looked up is not taken for the user's alone, since its members are
  // unknown.
  if (entry == nullptr) return false;
  // This list ends with a null pointer and names the accounts added to the group. Those that have
  // it as their primary group need not be in it, which is why the accounts are gone through as
  // well.
  for (char** member = entry->gr_mem; *member != nullptr; ++member) {
    if (std::string(*member) != user.pw_name) return false;
  }
  // Copied before the walk through the accounts: user may refer to the library's own record, which
  // getpwent can overwrite.
  const uid_t uid = user.pw_uid;
  const gid_t gid = user.pw_gid;
  bool alone = true;
  setpwent();
  while (const passwd* other = getpwent()) alone = alone && (other->pw_gid != gid || other->pw_uid == uid);
  endpwent();
  return alone;
}

class UsersOwnPlaceTest : public PosixFilesTest, public testing::WithParamInterface<PlaceCase> {};

// Builds the case's folder, link and owners step by step, sets the mode last, and then asks about
// the file's path. With Link::None no file exists there, so the folder alone decides.
TEST_P(UsersOwnPlaceTest, HoldsTheFileOnlyWhereNoOneElseMayChangeIt) {
  const PlaceCase& c = GetParam();
  const fs::path program = folder_.path() / "bin";
  fs::create_directory(program);
  const std::optional<uid_t> another = AnotherUser();
  const bool needs_another = c.folder_anothers || c.link == Link::AnothersToOwnFile;
  // Skipped before any owner is changed, so the later uses of another in these cases have a user
  // to work with.
  if (needs_another && !another) GTEST_SKIP() << "no other user's files can be made as this user";
  const fs::path own = folder_.path() / "own";
  WriteBytes(own, kOldSettings);
  // Root's own file, where this user is not root.
  fs::path anothers = "/etc/passwd";
  // For root the file in /etc would be the user's own, so a file is made and given away instead.
  if (another) {
    anothers = folder_.path() / "anothers";
    WriteBytes(anothers, kOldSettings);
    ASSERT_EQ(chown(anothers.c_str(), *another, getegid()), 0);
  }
  const fs::path file = program / "cmdline.ini";
  switch (c.link) {
    case Link::None: break;
    case Link::ToOwnFile: fs::create_symlink(own, file); break;
    case Link::ToAnothersFile: fs::create_symlink(anothers, file); break;
    case Link::Dangling: fs::create_symlink(folder_.path() / "nothing", file); break;
    case Link::AnothersToOwnFile:
      fs::create_symlink(own, file);
      // lchown changes the link itself. chown would follow it and give away the user's file, which
      // is a different case.
      ASSERT_EQ(lchown(file.c_str(), *another, getegid()), 0);
      break;
  }
  if (c.folder_anothers) {
    ASSERT_EQ(chown(program.c_str(), *another, getegid()), 0);
  }
  // Looked up only now because AnotherUser also asks for an account, and the library may reuse one
  // record for both answers.
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  if (c.group == PlaceCase::Group::Another) {
    // The number after the primary group's serves as any other group; it needs no entry in the
    // system. A user who is not root may usually give a folder only to groups they belong to, so a
    // refusal skips the case.
    if (chown(program.c_str(), static_cast<uid_t>(-1), user->pw_gid + 1) != 0) {
      GTEST_SKIP() << "the folder cannot be given another group as this user";
    }
  } else {
    ASSERT_EQ(chown(program.c_str(), static_cast<uid_t>(-1), user->pw_gid), 0);
    // Only a row that expects true with a group that may write, such as 0775, depends on the group
    // being the user's alone. On a machine where it is shared, false would be the right answer.
    if (c.users_own && (c.folder_mode & S_IWGRP) != 0 && !GroupOfUserAlone(*user)) {
      GTEST_SKIP() << "the user's primary group has other members here";
    }
  }
  ASSERT_EQ(chmod(program.c_str(), c.folder_mode), 0);
  EXPECT_EQ(SystemFiles().IsUsersOwnPlace(TestFolder::Utf8Of(file)), c.users_own);
}

// The rows go in pairs that differ in one thing: 0775 passes with the user's own group and not
// with another, while 0755 passes with both. The sticky bit in 01777 does not help, as others may
// still create files there.
INSTANTIATE_TEST_SUITE_P(
    Table, UsersOwnPlaceTest,
    testing::Values(PlaceCase{"Private", 0700, Link::None, false, true},
                    PlaceCase{"OthersMayRead", 0755, Link::None, false, true},
                    PlaceCase{"UsersOwnGroupMayWrite", 0775, Link::None, false, true},
                    PlaceCase{"AnotherGroupMayWrite", 0775, Link::None, false, false, PlaceCase::Group::Another},
                    PlaceCase{"AnotherGroupMayRead", 0755, Link::None, false, true, PlaceCase::Group::Another},
                    PlaceCase{"OthersMayWrite", 0757, Link::None, false, false},
                    PlaceCase{"StickyForAll", 01777, Link::None, false, false},
                    PlaceCase{"AnothersFolder", 0755, Link::None, true, false},
                    PlaceCase{"LinkToOwnFile", 0755, Link::ToOwnFile, false, true},
                    PlaceCase{"LinkToAnothersFile", 0755, Link::ToAnothersFile, false, false},
                    PlaceCase{"DanglingLink", 0755, Link::Dangling, false, false},
                    PlaceCase{"AnothersLinkToOwnFile", 0755, Link::AnothersToOwnFile, false, false}),
    testing_support::CaseName());

TEST_F(PosixFilesTest, TheSystemsOwnFoldersHoldNoFileOfAnyUser) {
  // Root owns folders such as /usr/bin, so owner and mode alone would let them pass for root. The
  // answer must be false for that user too, and for the empty path.
  for (const char* path : {"/usr/bin/cmdline.ini", "/usr/local/bin/cmdline.ini", "/etc/cmdline.ini", "/opt/cmdline.ini",
                           "/cmdline.ini", "/tmp/cmdline.ini", "/var/tmp/cmdline.ini", ""}) {
    EXPECT_FALSE(SystemFiles().IsUsersOwnPlace(path)) << path;
  }
}

// Another user planted cmdline.ini in a program folder that others may write to, as a
// link to a file of the user's: the settings go to the user's own folder, and the file
// stays as it was; as root, where the link can be given to another user, it is not read
// either. (Others, not the group: a group of the user's own alone is the user's.)
TEST_F(PosixFilesTest, ASettingsLinkPlantedInASharedFolderIsNeverWrittenThrough) {
  const fs::path program = folder_.path() / "shared";
  // Neither home nor the folder in it is made here, so the write has to create both.
  const fs::path user = folder_.path() / "home" / "quorvast";
  fs::create_directory(program);
  const fs::path profile = folder_.path() / "profile";
  WriteBytes(profile, "export PATH\n");
  fs::create_symlink(profile, program / "cmdline.ini");
  const std::optional<uid_t> another = AnotherUser();
  if (another) {
    ASSERT_EQ(lchown((program / "cmdline.ini").c_str(), *another, getegid()), 0);
  }
  // Set after the link is in place, and with chmod so that the umask cannot take away the write
  // permission for others.
  ASSERT_EQ(chmod(program.c_str(), 0777), 0);
  // The first function gives the program's folder and the second the user's own, where the setting
  // has to end up.
  const Settings settings(
      SystemFiles(), [&] { return TestFolder::Utf8Of(program); }, [&] { return TestFolder::Utf8Of(user); });
  settings.WriteSetting("top", " 5475");
  EXPECT_EQ(ReadBytes(profile), "export PATH\n");
  // As root the link is nobody's and is not read, so the new file holds the setting alone.
  // Otherwise the link is the user's: its text is read and carried over, and the section is added
  // after export PATH.
  EXPECT_EQ(ReadBytes(user / "cmdline.ini"),
            another ? "[Cmdline]\r\ntop= 5475\r\n" : "export PATH\n[Cmdline]\r\ntop= 5475\r\n")
      << "the user's own link is read";
}

TEST_F(PosixFilesTest, AReplaceNeverGoesThroughALinkToAnothersFile) {
  const std::optional<uid_t> another = AnotherUser();
  if (!another) GTEST_SKIP() << "no other user's files can be made as this user";
  const fs::path anothers = folder_.path() / "anothers";
  WriteBytes(anothers, kOldSettings);
  ASSERT_EQ(chown(anothers.c_str(), *another, getegid()), 0);
  // The link is the user's own and only its target is another's, so it is the target's owner that
  // must stop the replace.
  fs::create_symlink(anothers, File());
  EXPECT_FALSE(SystemFiles().Replace(Path(), kNewSettings));
  EXPECT_EQ(ReadBytes(anothers), kOldSettings);
}

}  // namespace
}  // namespace quorvast::fltk
