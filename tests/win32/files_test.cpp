// Whole files on Windows: what a read gives, what a replace leaves when any step of it
// fails or another program holds the file, what a writer killed at random moments
// leaves, what two writers at once leave, and which folders hold the user's file.
#include "win32/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

// After windows.h (files.h).
#include <aclapi.h>
#include <sddl.h>

#include "command/history_file.h"
#include "core/settings_test_support.h"
#include "settings/private_profile.h"
#include "shared/files_test_support.h"
#include "shared/settings_writer.h"
#include "support/box_fixture.h"
#include "win32/text.h"

namespace quorvast::win32 {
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
  // Names the call that goes wrong, and None leaves them all as they are. ShortWrites and
  // ShortReads still succeed, but one byte at a time, so they show whether the caller loops until
  // the work is done.
  enum class Step { None, OpenNew, Write, ShortWrites, Flush, Close, Move, ReadPartway, ShortReads };
  explicit FailingCalls(Step step) : step_(step) {}

  HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes) const override {
    // Only an open that must make a new file is refused. An open of an existing file goes through
    // even in the OpenNew step.
    if (step_ != Step::OpenNew || disposition != CREATE_NEW)
      return FileCalls::Open(path, access, share, disposition, attributes);
    Fail(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  BOOL Read(HANDLE file, void* buffer, DWORD size, DWORD* read) const override {
    if (step_ == Step::ShortReads) size = 1;
    // The counter moves in this step alone. The first read sees 0 and goes on to give up to four
    // bytes; the second sees 1 and fails, so the caller is left holding part of the file.
    if (step_ == Step::ReadPartway && reads_++ > 0) return Fail(ERROR_READ_FAULT);
    return FileCalls::Read(file, buffer, step_ == Step::ReadPartway ? 4 : size, read);
  }
  BOOL Write(HANDLE file, const void* data, DWORD size, DWORD* written) const override {
    if (step_ == Step::Write) return Fail(ERROR_DISK_FULL);
    // One byte goes out whatever the size asked for, and `written` tells of it. A caller that
    // looked only at the result would leave the file cut short.
    return FileCalls::Write(file, data, step_ == Step::ShortWrites ? 1 : size, written);
  }
  BOOL Flush(HANDLE file) const override {
    return step_ == Step::Flush ? Fail(ERROR_WRITE_FAULT) : FileCalls::Flush(file);
  }
  BOOL Close(HANDLE file) const override {
    // The file is really closed even when a failure is to be told; otherwise the open handle would
    // keep the new file from being deleted. The error is set after the real close, so that call
    // cannot overwrite it.
    const BOOL closed = FileCalls::Close(file);
    return step_ == Step::Close ? Fail(ERROR_WRITE_FAULT) : closed;
  }
  BOOL Move(const wchar_t* from, const wchar_t* to, DWORD flags) const override {
    // Counted before the outcome is known, so `moves()` is the number of tries, refused ones
    // included.
    ++moves_;
    moved_with_ = flags;
    // This error does not come from another program holding the file, so the caller is expected to
    // give up at once, without a wait.
    return step_ == Step::Move ? Fail(ERROR_NOT_SAME_DEVICE) : FileCalls::Move(from, to, flags);
  }
  void Wait(DWORD milliseconds) const override {
    ++waits_;
    // The hook runs before the real pause, so a test that lets go of the file here has done so by
    // the time of the next try.
    if (on_wait) on_wait(waits_);
    FileCalls::Wait(milliseconds);
  }

  std::function<void(int waits)> on_wait;
  int moves() const { return moves_; }
  int waits() const { return waits_; }
  DWORD moved_with() const { return moved_with_; }

 private:
  // Sets the last error as a failing system call would, for callers that tell one failure from
  // another by it, and gives the FALSE that the BOOL calls return.
  static BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
  }

  Step step_;
  // The counters are mutable because the calls they count are const in FileCalls.
  mutable int reads_ = 0;
  mutable int moves_ = 0;
  mutable int waits_ = 0;
  mutable DWORD moved_with_ = 0;
};
using Step = FailingCalls::Step;

class Win32FilesTest : public testing_support::FilesTest {
 protected:
  // Opens the file as another program would, sharing only what `share` allows.
  HANDLE Hold(DWORD share) const {
    // The file has to exist already, or the handle is invalid. The caller closes the handle, and
    // until then `share` limits what others may do with the file.
    return CreateFileW(File().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

using ReplaceCase = testing_support::ReplaceCase<Step>;

class Win32ReplaceTest : public Win32FilesTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(Win32ReplaceTest, LeavesTheOldFileWholeWhenAStepFails) {
  const ReplaceCase& c = GetParam();
  WriteBytes(File(), kOldSettings);
  // A fresh object for each case, so that its counts start at zero.
  const FailingCalls calls(c.failing);
  EXPECT_EQ(Win32Files(calls).Replace(Path(), kNewSettings), c.replaced);
  EXPECT_EQ(ReadBytes(File()), c.replaced ? kNewSettings : kOldSettings);
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"}) << "no new file left behind";
  EXPECT_EQ(calls.waits(), 0) << "only a refusal by another program is tried again";
  // A case that fails before the move has no flags to check: `moved_with()` would still be 0.
  if (calls.moves() > 0) {
    EXPECT_EQ(calls.moved_with(), DWORD{MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH});
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, Win32ReplaceTest,
                         testing::Values(ReplaceCase{"NothingFails", Step::None, true},
                                         ReplaceCase{"WritesInPieces", Step::ShortWrites, true},
                                         ReplaceCase{"NewFileRefused", Step::OpenNew, false},
                                         ReplaceCase{"WriteFails", Step::Write, false},
                                         ReplaceCase{"FlushFails", Step::Flush, false},
                                         ReplaceCase{"CloseFails", Step::Close, false},
                                         ReplaceCase{"MoveFails", Step::Move, false}),
                         testing_support::CaseName());

TEST_F(Win32FilesTest, AReplaceThatAnotherProgramHoldsUpIsTriedAgain) {
  WriteBytes(File(), kOldSettings);
  HANDLE held = Hold(FILE_SHARE_READ | FILE_SHARE_WRITE);  // no FILE_SHARE_DELETE: it cannot be replaced
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  FailingCalls calls(Step::None);
  // Tries one to three are refused, each followed by a wait. The third wait closes the handle, so
  // the fourth try succeeds and the count stays at 3. The exchange leaves no stale handle in
  // `held`.
  calls.on_wait = [&held](int waits) {
    if (waits == 3) CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
  };
  EXPECT_TRUE(Win32Files(calls).Replace(Path(), kNewSettings));
  EXPECT_EQ(calls.waits(), 3) << "refused while held, then replaced";
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"});
}

TEST_F(Win32FilesTest, AReplaceHeldUpForLongerIsGivenUp) {
  WriteBytes(File(), kOldSettings);
  const HANDLE held = Hold(FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const FailingCalls calls(Step::None);
  const bool replaced = Win32Files(calls).Replace(Path(), kNewSettings);
  // Let go only once the replace has returned, so that each of its tries meets the held file.
  CloseHandle(held);
  EXPECT_FALSE(replaced);
  // Twenty tries in about a second means some 50 ms between them. A change to the number of tries
  // in Replace has to be made here too.
  EXPECT_EQ(calls.moves(), 20) << "about a second of tries";
  EXPECT_EQ(ReadBytes(File()), kOldSettings);
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"});
}

using ReadCase = testing_support::ReadCase<Step>;

class Win32ReadTest : public Win32FilesTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(Win32ReadTest, ReadsTheWholeFileOrFails) {
  const ReadCase& c = GetParam();
  WriteBytes(File(), kNewSettings);
  const FailingCalls calls(c.failing);
  const FileRead read = Win32Files(calls).Read(Path());
  EXPECT_EQ(read.outcome, c.outcome);
  // A read that fails partway must hand back nothing, not the four bytes it already had, or a
  // caller could take a piece for the whole file.
  EXPECT_EQ(read.bytes, c.outcome == FileRead::Outcome::Read ? kNewSettings : "");
}

INSTANTIATE_TEST_SUITE_P(Steps, Win32ReadTest,
                         testing::Values(ReadCase{"Whole", Step::None, FileRead::Outcome::Read},
                                         ReadCase{"InPieces", Step::ShortReads, FileRead::Outcome::Read},
                                         ReadCase{"FailsPartway", Step::ReadPartway, FileRead::Outcome::Failed}),
                         testing_support::CaseName());

TEST_F(Win32FilesTest, WhatIsNoReadableFileIsMissingOrFailed) {
  const Files& files = SystemFiles();
  // Has to come before the file is first written below. A missing file and a missing folder above
  // it both count as Missing, while something that is there but cannot be read is Failed.
  EXPECT_EQ(files.Read(Path()).outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read(TestFolder::Utf8Of(folder_.path() / "no" / "cmdline.ini")).outcome, FileRead::Outcome::Missing);
  EXPECT_EQ(files.Read(folder_.Utf8()).outcome, FileRead::Outcome::Failed) << "a folder";
  WriteBytes(File(), kOldSettings);
  // Shares nothing, so even an open for reading is refused while this handle lives.
  const HANDLE held = Hold(0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(files.Read(Path()).outcome, FileRead::Outcome::Failed) << "a file that another program keeps to itself";
  EXPECT_FALSE(files.Replace(Path(), kNewSettings));
  // Must come before the bytes are read back, since the hold shuts out this test's own reads as
  // well.
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(File()), kOldSettings);
}

TEST_F(Win32FilesTest, TheNewFileKeepsTheOldOnesAttributesAndAReadOnlyFileStays) {
  WriteBytes(File(), kOldSettings);
  ASSERT_TRUE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(SystemFiles().Replace(Path(), kNewSettings));
  // Only the hidden attribute is checked, because Windows sets the archive attribute on a newly
  // written file by itself.
  EXPECT_NE(GetFileAttributesW(File().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  ASSERT_TRUE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(SystemFiles().Replace(Path(), kOldSettings));
  // Cleared so that the read-only attribute cannot stand in the way of deleting the file
  // afterwards.
  SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes(File()), kNewSettings);
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"});
}

// The settings writer, started on the test's folder with `arguments` after it; the
// handle of the pipe that its standard output goes to comes back through `output`.
PROCESS_INFORMATION StartWriter(const fs::path& folder, HANDLE& output, const std::wstring& arguments = L"") {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE write_end = nullptr;
  PROCESS_INFORMATION process{};
  // With no pipe, or if the process cannot be started, the structure comes back zeroed, so callers
  // check `hProcess` for null. On success they own both process handles and `output`.
  if (!CreatePipe(&output, &write_end, &inherited, 0)) return process;
  // The pipe was made with both ends inheritable. The writer needs only the write end, so the read
  // end is kept out of it.
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  // The quotes keep a path with spaces as one argument. The string is not const because
  // CreateProcessW may write into the command line it is given.
  std::wstring command = L"\"" + testing_support::BuiltProgram(L"settings_writer.exe").wstring() + L"\" \"" +
                         folder.wstring() + L"\" " + arguments;
  CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                 &process);
  // The writer now has its own copy. If this one stayed open, a read from the pipe would wait for
  // ever when the writer ended without a word, instead of failing.
  CloseHandle(write_end);
  return process;
}

TEST_F(Win32FilesTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
  using testing_support::WriterFile;
  WriteBytes(File(), WriterFile(false));
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 100; ++round) {
    HANDLE output = nullptr;
    const PROCESS_INFORMATION writer = StartWriter(folder_.path(), output);
    ASSERT_NE(writer.hProcess, nullptr);
    char line[16];
    DWORD got = 0;
    // Blocks until the writer's first output, so that the kill falls in its work and not in the
    // start of the process.
    ASSERT_TRUE(ReadFile(output, line, sizeof line, &got, nullptr) && got > 0) << "the writer never started";
    CloseHandle(output);
    // Between 0 and 19 ms, so that over the rounds the kill lands at different steps of a replace.
    Sleep(random() % 20);
    TerminateProcess(writer.hProcess, 1);
    // TerminateProcess only asks for the end. The wait makes sure that the writer's handles are
    // closed before the file is read.
    WaitForSingleObject(writer.hProcess, INFINITE);
    CloseHandle(writer.hProcess);
    CloseHandle(writer.hThread);
    const std::string left = ReadBytes(File());
    // Only the file's contents are checked, not the folder's names: a writer killed in the middle
    // has no chance to delete its new file.
    ASSERT_TRUE(left == WriterFile(false) || left == WriterFile(true))
        << "round " << round << ": " << left.size() << " bytes";
  }
}

// The number a counting writer wrote last, as the file holds it; 0 before its first.
unsigned long CountIn(std::string_view text, std::string_view key) {
  const std::optional<std::string> value = ProfileValue(text, "Cmdline", key);
  return value ? std::stoul(*value) : 0;
}

TEST_F(Win32FilesTest, TwoWritersAtOnceNeitherTearNorLoseAValue) {
  constexpr unsigned long kWrites = 1000;
  PROCESS_INFORMATION writers[2];
  for (int writer = 0; writer < 2; ++writer) {
    HANDLE output = nullptr;
    writers[writer] = StartWriter(folder_.path(), output, (writer == 0 ? L"a " : L"b ") + std::to_wstring(kWrites));
    ASSERT_NE(writers[writer].hProcess, nullptr);
    // Nothing the writer prints is needed here; its progress is read from the file.
    CloseHandle(output);
  }
  // While they write, every read finds the file whole, and neither's count goes back.
  // The reads pause between them: a replace waits while the file is open (Wine).
  unsigned long seen[2] = {0, 0};
  const HANDLE processes[] = {writers[0].hProcess, writers[1].hProcess};
  // Returns early only when both writers have ended. Until then each timeout of 20 ms is the pause
  // between two reads.
  while (WaitForMultipleObjects(2, processes, TRUE, 20) == WAIT_TIMEOUT) {
    const FileRead read = SystemFiles().Read(Path());
    if (read.outcome != FileRead::Outcome::Read) continue;  // a replace holds it, or not made yet
    ASSERT_TRUE(read.bytes.starts_with("[Cmdline]\r\n") && read.bytes.ends_with("\r\n")) << read.bytes;
    for (int writer = 0; writer < 2; ++writer) {
      const unsigned long count = CountIn(read.bytes, writer == 0 ? "a" : "b");
      // If one writer put back a copy read before the other's latest write, the other's count
      // would fall, say from 7 to 6. An equal count is fine: that writer may not have written
      // since the last read.
      ASSERT_GE(count, seen[writer]) << "a value of writer " << writer << " was lost: " << read.bytes;
      seen[writer] = count;
    }
  }
  for (const PROCESS_INFORMATION& writer : writers) {
    // Starts as a failure, so that a status that could not be fetched does not pass for success.
    DWORD status = 1;
    GetExitCodeProcess(writer.hProcess, &status);
    EXPECT_EQ(status, 0u);
    CloseHandle(writer.hProcess);
    CloseHandle(writer.hThread);
  }
  const std::string text = ReadBytes(File());
  EXPECT_EQ(CountIn(text, "a"), kWrites) << text;
  EXPECT_EQ(CountIn(text, "b"), kWrites) << text;
  // Both writers set this key, so the one that finished last decides it, and its last value
  // carries the full count.
  const std::optional<std::string> last = ProfileValue(text, "Cmdline", testing_support::kSharedKey);
  EXPECT_TRUE(last == "a 1000" || last == "b 1000") << text;
  EXPECT_EQ(Names(), std::vector<std::string>{"cmdline.ini"}) << "no new file left behind";
}

// Three copies of the box adding the lines they run to the kept lines' file at once,
// one of them on a slow disk: each replace is taken only while the file is as it was
// read, and tried again from the other's file otherwise, so that no line is lost; no
// copy takes another's new file away.
TEST_F(Win32FilesTest, ThreeCopiesAddingKeptLinesAtOnceOneOnASlowDiskLoseNone) {
  std::vector<PROCESS_INFORMATION> writers;
  for (const char* name : testing_support::kLineWriters) {
    HANDLE output = nullptr;
    writers.push_back(StartWriter(folder_.path(), output,
                                  win32::Widen(name) + L" " + std::to_wstring(testing_support::kLinesOfEach) + L" " +
                                      win32::Widen(testing_support::LineWriterMode(name))));
    ASSERT_NE(writers.back().hProcess, nullptr);
    CloseHandle(output);
  }
  for (const PROCESS_INFORMATION& writer : writers) {
    WaitForSingleObject(writer.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(writer.hProcess, &status);
    EXPECT_EQ(status, 0u);
    CloseHandle(writer.hProcess);
    CloseHandle(writer.hThread);
  }
  const std::string text = ReadBytes(folder_.path() / std::string(kHistoryFileName));
  EXPECT_EQ(testing_support::SortedEntries(text), testing_support::AllWritersLines()) << "a line was lost";
  EXPECT_EQ(FormatHistory(ParseHistory(text)), text) << "every line of the file of its form";
  EXPECT_EQ(Names(), std::vector<std::string>{std::string(kHistoryFileName)}) << "no new file left behind";
}

// The wide folder that the environment variable `name` gives.
fs::path FolderFromEnvironment(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(name, folder, MAX_PATH);
  // The length is 0 when the variable is not set, and the size needed, MAX_PATH or more, when the
  // value does not fit. Both give an empty path, which the caller passes over.
  return length > 0 && length < MAX_PATH ? fs::path(folder) : fs::path();
}

// A program on a stick keeps its settings beside it; one in a Program Files folder (of
// either width, in a 64-bit Windows) or in the Windows folder never does, though this
// user may write there (elevated, or Wine).
TEST_F(Win32FilesTest, TheProgramsFolderHoldsTheFileExceptInTheSystemsFolders) {
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
  // Each file with whether its folder counts as the user's own. A folder that does not exist does
  // not.
  std::vector<std::pair<fs::path, bool>> cases = {{File(), true},
                                                  {folder_.path() / "missing" / "cmdline.ini", false},
                                                  {fs::path(windows) / "cmdline.ini", false},
                                                  {fs::path(windows) / "system32" / "cmdline.ini", false}};
  std::vector<fs::path> installed;
  bool may_write_there = true;
  // Two of these can name the same folder. It is then listed twice, which does no harm: making it
  // again changes nothing, and removing it again finds nothing.
  for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"}) {
    const fs::path program_files = FolderFromEnvironment(name);
    if (program_files.empty()) continue;
    const fs::path folder = program_files / ("Quorvast test " + std::to_string(GetCurrentProcessId()));
    std::error_code error;
    // The error is left unread, since a user without the rights is refused here. The path is still
    // checked, and the test is marked as skipped at the end.
    fs::create_directory(folder, error);
    installed.push_back(folder);
    may_write_there = may_write_there && SystemFiles().FolderTakesNewFile(TestFolder::Utf8Of(folder));
    cases.emplace_back(folder / "cmdline.ini", false);
    // The same place spelled with a forward slash, which Windows accepts too.
    cases.emplace_back(fs::path(TestFolder::Utf8Of(folder) + "/cmdline.ini"), false);
    wchar_t short_name[MAX_PATH];
    // The short form, such as PROGRA~1, leads to the same folder without containing its usual
    // name. The call gives 0 if the folder could not be made.
    if (GetShortPathNameW(folder.c_str(), short_name, MAX_PATH) > 0) {
      cases.emplace_back(fs::path(short_name) / "cmdline.ini", false);
    }
  }
  ASSERT_FALSE(installed.empty()) << "no Program Files folder in the environment";
  for (const auto& [file, users_own] : cases) {
    std::wstring upper = file.wstring();
    // Windows ignores case in these paths, so the answer must be the same for the upper-case
    // spelling.
    CharUpperW(upper.data());
    for (const std::wstring& path : {file.wstring(), upper}) {
      EXPECT_EQ(SystemFiles().IsUsersOwnPlace(TestFolder::Utf8Of(path)), users_own) << TestFolder::Utf8Of(path);
    }
  }
  for (const fs::path& folder : installed) fs::remove(folder);
  // Comes after the checks and the removal, so a wrong answer above still fails the test. The skip
  // tells that the folder's own refusal could have given the same answers.
  if (!may_write_there) GTEST_SKIP() << "this user may not write in Program Files: the folder refused it anyway";
}

// The write lock reaches the copies of every session: its mutex is in the global
// namespace, whatever name the file goes by.
TEST_F(Win32FilesTest, TheWriteLockIsOneForEverySession) {
  const std::wstring file = File().wstring();
  std::wstring upper = file;
  CharUpperW(upper.data());
  EXPECT_EQ(WriteLockName(upper), WriteLockName(file));
  bool global_held = false;
  const bool done = SystemFiles().WhileLocked(TestFolder::Utf8Of(file), [&] {
    // As another copy finds it: there, and held by this writer.
    std::thread other([&] {
      const UniqueHandle global(OpenMutexW(SYNCHRONIZE, FALSE, (L"Global\\" + WriteLockName(file)).c_str()));
      global_held = global && WaitForSingleObject(global.get(), 0) == WAIT_TIMEOUT;
    });
    other.join();
    return true;
  });
  EXPECT_TRUE(done);
  EXPECT_TRUE(global_held) << "the global mutex exists while the write runs";
}

// Gives `folder` the access list `sddl` (its own, inherited from none).
bool SetAccessList(const fs::path& folder, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) return false;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL list = nullptr;
  GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
  std::wstring path = folder.wstring();
  const DWORD set = SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, list, nullptr);
  LocalFree(descriptor);
  return set == ERROR_SUCCESS;
}

// The folder's access list as the system keeps it, in its text form; empty when unread.
std::wstring AccessListOf(const fs::path& folder) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(folder.wstring().c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  wchar_t* text = nullptr;
  ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                       nullptr);
  LocalFree(descriptor);
  std::wstring list = text != nullptr ? text : L"";
  if (text != nullptr) LocalFree(text);
  return list;
}

// Whether `list` holds an entry of the kind, the inheritance and the trustee of
// `entry` ("A;OICI;0x2;;;WD)"), whatever rights it gives.
bool KeepsEntryFor(const std::wstring& list, const std::wstring& entry) {
  const std::wstring kind = entry.substr(0, entry.find(L';', 2) + 1);  // "A;OICI;"
  const std::wstring trustee = entry.substr(entry.rfind(L";;;"));      // ";;;WD)"
  for (std::size_t start = list.find(L'('); start != std::wstring::npos; start = list.find(L'(', start + 1)) {
    const std::wstring each = list.substr(start + 1, list.find(L')', start) - start);
    if (each.rfind(kind, 0) == 0 && each.size() >= trustee.size() &&
        each.compare(each.size() - trustee.size(), trustee.size(), trustee) == 0) {
      return true;
    }
  }
  return false;
}

// Which access lists let other accounts change what a folder holds: those that let
// Everyone, Authenticated Users or Users make, remove or rewrite its files, as a folder
// made in the root of the system drive inherits; not one that lets them only read or
// make subfolders. Wine keeps of a list only what the Unix mode shows (Everyone as
// others, with the rights it maps to): a case whose last entry's trustee and
// inheritance are not kept is not asked there.
TEST_F(Win32FilesTest, OthersMayChangeAFolderWhoseListLetsEveryUserWrite) {
  const struct {
    const wchar_t* sddl;
    bool others;
  } cases[] = {
      {L"D:(A;OICI;FA;;;OW)(A;OICI;0x1200a9;;;WD)", false},                 // read only
      {L"D:(A;OICI;FA;;;OW)(A;OICI;0x1200a9;;;BU)(A;CI;0x4;;;BU)", false},  // read; subfolders
      {L"D:(A;OICI;FA;;;OW)(A;OICI;0x1301bf;;;WD)", true},                  // Modify
      {L"D:(A;OICI;FA;;;OW)(A;OICI;0x1301bf;;;AU)", true},                  // Modify, as inherited
      {L"D:(A;OICI;FA;;;OW)(A;;0x2;;;BU)", true},                           // new files in it
      {L"D:(A;OICI;FA;;;OW)(A;OIIO;0x2;;;WD)", true},                       // rewriting its files
      {L"D:(A;OICI;FA;;;OW)(A;OICI;GA;;;WD)", true},
  };
  int index = 0;
  int asked = 0;
  for (const auto& c : cases) {
    const fs::path folder = folder_.path() / ("list" + std::to_string(++index));
    fs::create_directory(folder);
    ASSERT_TRUE(SetAccessList(folder, c.sddl));
    const std::wstring sddl = c.sddl;
    const std::wstring last_entry = sddl.substr(sddl.rfind(L'(') + 1);
    if (KeepsEntryFor(AccessListOf(folder), last_entry)) {
      ++asked;
      EXPECT_EQ(SystemFiles().OthersMayChange(TestFolder::Utf8Of(folder)), c.others) << Narrow(sddl);
    }
    SetAccessList(folder, L"D:(A;OICI;FA;;;WD)");  // for the clean-up
  }
  EXPECT_GE(asked, 3) << "the cases of Everyone at least";
  EXPECT_FALSE(SystemFiles().OthersMayChange(""));
  EXPECT_FALSE(SystemFiles().OthersMayChange(TestFolder::Utf8Of(folder_.path() / "missing")));
}

// A program in a folder that every user may change, with the user's own folders in a
// folder of the test's.
class OpenProgramFolder : public testing_support::BoxTest {
 protected:
  OpenProgramFolder() {
    wchar_t appdata[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", appdata, MAX_PATH);
    old_appdata_ = length > 0 && length < MAX_PATH ? std::optional<std::wstring>(appdata) : std::nullopt;
    SetEnvironmentVariableW(L"APPDATA", (folder_.path() / L"appdata").c_str());
  }
  ~OpenProgramFolder() override { SetEnvironmentVariableW(L"APPDATA", old_appdata_ ? old_appdata_->c_str() : nullptr); }

  std::optional<std::wstring> old_appdata_;
};

// The settings stay beside the program; the lines the user runs, which no other account
// may read or rewrite, go to the user's own folder. The place is decided once a run:
// deciding tries the folder with a file, which Windows' protection of folders reports.
TEST_F(OpenProgramFolder, KeepsTheLinesRunInTheUsersOwnFolder) {
  ASSERT_TRUE(SetAccessList(folder_.path(), L"D:(A;OICI;FA;;;WD)"));
  ASSERT_TRUE(SystemFiles().OthersMayChange(TestFolder::Utf8Of(folder_.path())));
  StartAgain();
  Run(RecorderPath() + L" one");
  ASSERT_TRUE(RecordedArguments().has_value());
  const fs::path users = folder_.path() / L"appdata" / L"Quorvast" / std::string(kHistoryFileName);
  EXPECT_NE(ReadBytes(users).find(" one"), std::string::npos) << "kept in the user's folder";
  EXPECT_FALSE(fs::exists(folder_.path() / std::string(kHistoryFileName))) << "nothing kept beside the program";
  EXPECT_EQ(fs::path(Widen(settings_.SettingsPath())), folder_.path() / L"cmdline.ini") << "the settings beside it";

  ASSERT_TRUE(SetAccessList(folder_.path(), L"D:(A;OICI;FA;;;OW)(A;OICI;FA;;;SY)"));
  ASSERT_FALSE(SystemFiles().OthersMayChange(TestFolder::Utf8Of(folder_.path())));
  fs::remove(record_file());
  Run(RecorderPath() + L" two");
  ASSERT_TRUE(RecordedArguments().has_value());
  EXPECT_NE(ReadBytes(users).find(" two"), std::string::npos) << "the place of the run's start";
  EXPECT_FALSE(fs::exists(folder_.path() / std::string(kHistoryFileName)));
  SetAccessList(folder_.path(), L"D:(A;OICI;FA;;;WD)");  // for the clean-up
}

std::vector<std::wstring> asked_names;
HANDLE WINAPI RefusingGlobal(SECURITY_ATTRIBUTES* attributes, const wchar_t* name, DWORD access) {
  asked_names.emplace_back(name);
  if (std::wstring_view(name).rfind(L"Global\\", 0) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return CreateLockMutex(attributes, name, access);
}

TEST(WriteLock, FallsBackToTheSessionWhereTheGlobalNamespaceIsRefused) {
  asked_names.clear();
  const UniqueHandle lock = OpenWriteLock(L"Quorvast lock test");
  EXPECT_TRUE(lock);
  const UniqueHandle local = OpenWriteLock(L"Quorvast lock test", RefusingGlobal);
  EXPECT_TRUE(local);
  EXPECT_EQ(asked_names, (std::vector<std::wstring>{L"Global\\Quorvast lock test", L"Local\\Quorvast lock test"}));
}

}  // namespace
}  // namespace quorvast::win32
