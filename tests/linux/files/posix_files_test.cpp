// Whole files on POSIX: what a read gives, what a replace leaves when any step of it
// fails, and what a writer killed at random moments leaves.
#include "platform/fltk/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/settings_test_support.h"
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
class FailingCalls final : public FileCalls {
 public:
  // The two short steps slow the work down without failing it; the steps named after a call, and
  // OpenNew and ReadPartway, end in an error.
  enum class Step { None, OpenNew, Write, ShortWrites, Sync, Close, Rename, ReadPartway, ShortReads };
  explicit FailingCalls(Step step) : step_(step) {}

  int Open(const char* path, int flags, mode_t mode) const override {
    // Only opens that may create a file are refused, so those of existing files and folders go on
    // as usual.
    if (step_ == Step::OpenNew && (flags & O_CREAT) != 0) return Fail(EACCES);
    return FileCalls::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) const override {
    if (step_ == Step::ShortReads) size = 1;
    // The first read passes and raises the count, the second fails. The file is cut at 4 bytes by
    // the call below, so the failure comes after some of it has been read.
    if (step_ == Step::ReadPartway && reads_++ > 0) return Fail(EIO);
    return FileCalls::Read(fd, buffer, step_ == Step::ReadPartway ? 4 : size);
  }
  ssize_t Write(int fd, const void* data, size_t size) const override {
    if (step_ == Step::Write) return Fail(ENOSPC);
    return FileCalls::Write(fd, data, step_ == Step::ShortWrites ? 1 : size);
  }
  int Sync(int fd) const override {
    // Counts attempts, failed ones included.
    ++syncs_;
    return step_ == Step::Sync ? Fail(EIO) : FileCalls::Sync(fd);
  }
  int Close(int fd) const override {
    // Closes for real even when a failure is to be reported, so no descriptor is left open.
    const int closed = FileCalls::Close(fd);
    return step_ == Step::Close ? Fail(EIO) : closed;
  }
  int Rename(const char* from, const char* to) const override {
    return step_ == Step::Rename ? Fail(EXDEV) : FileCalls::Rename(from, to);
  }

  int syncs() const { return syncs_; }

 private:
  // Callers look at -1 and errno, as they would with the system's own calls.
  static int Fail(int error) {
    errno = error;
    return -1;
  }

  Step step_;
  // The overrides are const, so the counters have to be mutable.
  mutable int reads_ = 0;
  mutable int syncs_ = 0;
};
using Step = FailingCalls::Step;

using PosixFilesTest = testing_support::FilesTest;

using ReplaceCase = testing_support::ReplaceCase<Step>;

class PosixReplaceTest : public PosixFilesTest, public testing::WithParamInterface<ReplaceCase> {};

// Whatever step fails, the old bytes must still be there under the file's name and the folder must
// hold no other file. Where no step fails, the new bytes stand in their place.
TEST_P(PosixReplaceTest, LeavesTheOldFileWholeWhenAStepFails) {
  const ReplaceCase& c = GetParam();
  WriteBytes(File(), kOldSettings);
  const FailingCalls calls(c.failing);
  EXPECT_EQ(PosixFiles(calls).Replace(Path(), kNewSettings), c.replaced);
  EXPECT_EQ(ReadBytes(File()), c.replaced ? kNewSettings : kOldSettings);
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"}) << "no new file left behind";
}

// WritesInPieces succeeds: a write that takes one byte at a time has to be repeated until all are
// written.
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
  EXPECT_TRUE(PosixFiles(calls).Replace(Path(), kNewSettings));
  // Two flushes: the bytes of the new file, and the folder in which the rename changed an entry.
  EXPECT_EQ(calls.syncs(), 2);
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
}

TEST_F(PosixFilesTest, AStaleLinkInPlaceOfTheNewFileIsNotFollowed) {
  WriteBytes(File(), kOldSettings);
  const fs::path elsewhere = folder_.path() / "elsewhere";
  WriteBytes(elsewhere, "not to be touched");
  // The link stands at a name a new file could be given. Writing through it would change
  // `elsewhere` and leave the settings' file to become a link.
  fs::create_symlink(elsewhere, folder_.path() / "cmdline.ini.new");
  EXPECT_TRUE(SystemFiles().Replace(Path(), kNewSettings));
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
  EXPECT_EQ(ReadBytes(elsewhere), "not to be touched");
}

using ReadCase = testing_support::ReadCase<Step>;

class PosixReadTest : public PosixFilesTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(PosixReadTest, ReadsTheWholeFileOrFails) {
  const ReadCase& c = GetParam();
  WriteBytes(File(), kNewSettings);
  const FailingCalls calls(c.failing);
  const FileRead read = PosixFiles(calls).Read(Path());
  EXPECT_EQ(read.outcome, c.outcome);
  // After an error partway the bytes must be empty, not the 4 that had arrived.
  EXPECT_EQ(read.bytes, c.outcome == FileRead::Outcome::Read ? kNewSettings : "");
}

INSTANTIATE_TEST_SUITE_P(Steps, PosixReadTest,
                         testing::Values(ReadCase{"Whole", Step::None, FileRead::Outcome::Read},
                                         ReadCase{"InPieces", Step::ShortReads, FileRead::Outcome::Read},
                                         ReadCase{"FailsPartway", Step::ReadPartway, FileRead::Outcome::Failed}),
                         testing_support::CaseName());

// Nothing at the path, a missing folder above it and an empty path all count as missing. A folder
// or a FIFO is there but cannot be read as a file, which is a failure.
TEST_F(PosixFilesTest, WhatIsNoReadableFileIsMissingOrFailed) {
  const Files& files = SystemFiles();
  EXPECT_EQ(files.Read(Path()).outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read(TestFolder::Utf8Of(folder_.path() / "no" / "cmdline.ini")).outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read("").outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read(folder_.Utf8()).outcome, FileRead::Outcome::Failed) << "a folder";
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  EXPECT_EQ(files.Read(Path()).outcome, FileRead::Outcome::Failed) << "a FIFO, without waiting for a writer";
  EXPECT_FALSE(files.Replace(Path(), kNewSettings)) << "nor is a FIFO replaced";
}

TEST_F(PosixFilesTest, AFileThatCannotBeOpenedFailsTheRead) {
  WriteBytes(File(), kOldSettings);
  fs::permissions(File(), fs::perms::none);
  // The mode does not hold root back, so whether the file opens is tried out first. The test is
  // skipped where it does, once the mode has been put back.
  const bool readable = std::ifstream(File()).is_open();
  const FileRead read = SystemFiles().Read(Path());
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  if (readable) GTEST_SKIP() << "this user may read any file";
  EXPECT_EQ(read.outcome, FileRead::Outcome::Failed);
}

// Starts the writer on the folder; its standard output comes back through `ready`.
pid_t StartWriter(const std::string& folder, int& ready) {
  int pipe_ends[2];
  // With O_CLOEXEC the writer does not inherit the pipe's two descriptors; the copy made for its
  // standard output has no such flag and stays open.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  const std::string program = QUORVAST_SETTINGS_WRITER;
  // posix_spawn takes pointers to non-const char, hence the casts. The strings they lead to live
  // until the call has returned, and the null ends the list.
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
  pid_t pid = -1;
  // Failure is told by a non-zero result, after which `pid` is not to be relied on.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Leaves the writer as the one holder of the writing end, so that its death ends the caller's
  // read.
  close(pipe_ends[1]);
  ready = pipe_ends[0];
  return pid;
}

// Each of the 300 rounds starts a writer, kills it and looks at what it left. The file is not put
// back in between, so a round may begin with the new version already there.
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
    // Blocks until the writer has said something, which keeps its start out of the delay that
    // follows.
    ASSERT_GT(read(ready, line, sizeof line), 0) << "the writer never started";
    close(ready);
    // Between 0 and 3999 microseconds, drawn anew for each round.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    kill(writer, SIGKILL);
    int status = 0;
    // Collects the killed writer, so that it leaves no zombie and is surely done with the file
    // before the file is read.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    const std::string left = ReadBytes(File());
    const bool is_old = left == WriterFile(false);
    ASSERT_TRUE(is_old || left == WriterFile(true)) << "round " << round << ": " << left.size() << " bytes";
    (is_old ? whole_old : whole_new)++;
  }
  // Both show up when the kills land throughout the writes.
  RecordProperty("old", whole_old);
  // The two counts go into the test's report without a check, since they depend on timing.
  RecordProperty("new", whole_new);
}

}  // namespace
}  // namespace quorvast::fltk
