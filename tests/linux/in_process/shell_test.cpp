// What the shell does with each kind of file part: programs start directly, a
// script without "#!" under /bin/sh, documents and addresses go to xdg-open, a name
// of nothing (or of a missing folder on the way) is not found, and the rest fails
// with strerror's words for why.
#include "fltk/shell.h"

#include <unistd.h>

#include <fstream>

#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

// Opens one file part per table row through the real shell object and compares the outcome, then
// the arguments the started program recorded. Rows are written with placeholders because the
// temporary folders get their paths only at run time; the fixture swaps in the real paths for both
// the input and the expected arguments. Each run first lays out the same set of files and narrows
// PATH to the test's own programs, so a row differs only in what it opens and whether an opener
// exists. A separate test without the box covers a folder closed to the user.
struct ShellCase {
  const char* name;
  std::string file;  // "{programs}", "{document}" and "{folder}" stand for the test's own
  std::optional<std::string> parameters;
  bool with_opener = true;  // whether xdg-open is on PATH
  OpenResult result = OpenResult::Started;
  std::vector<std::string> started;  // the recorded argv; empty when nothing starts
  std::string reason;                // of a failure
};

// GoogleTest finds this overload by the type's namespace and names the case in its output instead
// of dumping the struct's bytes.
void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.name; }

class ShellOpen : public BoxTest, public testing::WithParamInterface<ShellCase> {
 protected:
  std::string Expand(std::string text) const {
    const std::pair<std::string, std::string> places[] = {
        {"{programs}", programs().path().string()},
        {"{document}", (places_.path() / "notes.txt").string()},
        {"{folder}", places_.path().string()},
    };
    for (const auto& [name, place] : places) {
      // Every search starts again from the front of the text, so a place must not contain its own
      // placeholder, or the loop would not end.
      for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
        text.replace(at, name.size(), place);
    }
    return text;
  }

  // GoogleTest builds a new fixture for each row, so the files made here do not carry over to the
  // next one.
  TempFolder places_;
};

TEST_P(ShellOpen, StartsOrFailsAsTheFilePartSays) {
  const ShellCase& c = GetParam();
  // The temporary stream closes at the end of the statement, so the document is fully written
  // before anything opens it.
  std::ofstream(places_.path() / "notes.txt") << "a document\n";
  // The length is given because the zero bytes would otherwise end the string early: 8 bytes of
  // header and 29 of text make 37. The literal is split after \x7f since the E of ELF would be
  // read as another hex digit.
  programs().AddFile("broken",
                     std::string("\x7f"
                                 "ELF\x01\0\0\0 no program for this machine\n",
                                 37),
                     true);
  // Quoting "$@" keeps each argument whole, so 'b c' arrives at the recorder as one.
  programs().AddFile("script", "recorder from-script \"$@\"\n", true);
  // A link to itself can never be resolved; a path through it fails with an error other than a
  // missing file.
  std::filesystem::create_symlink(places_.path() / "loop", places_.path() / "loop");
  programs().AddFile("notes", "not executable\n", false);
  if (c.with_opener) programs().AddRecorder("xdg-open");
  // Only the test's programs: no xdg-open of the machine's.
  const ScopedVariable path("PATH", programs().path().string());
  // Absent parameters stay absent rather than becoming an empty string, so the shell is handed
  // both forms, each from its own row.
  std::optional<std::string> parameters;
  if (c.parameters) parameters = Expand(*c.parameters);

  EXPECT_EQ(toolkit().real().shell().Open(Expand(c.file), parameters), (OpenOutcome{c.result, c.reason}));
  // A row that starts nothing has no record to wait for.
  if (c.started.empty()) return;
  // The program runs as a separate process and writes its record in its own time, so the test
  // waits before reading.
  ASSERT_TRUE(records().WaitForCount(1));
  std::vector<std::string> expected;
  for (const std::string& argument : c.started) expected.push_back(Expand(argument));
  EXPECT_EQ(records().Read().front().argv, expected);
}

const std::string kAddress = "https://example.com/a?b=c";

// A missing file and a file used as a folder both count as not found, while a link loop or an
// overlong name is a failure with a reason. The overlong name has 300 characters, above the 255
// bytes that Linux allows for one. The document row passes parameters to show that they do not
// reach the opener.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellOpen,
    testing::Values(
        ShellCase{"ProgramOnPath", "recorder", "a 'b c'", true, OpenResult::Started, {"recorder", "a", "b c"}, ""},
        ShellCase{
            "ProgramByPath", "{programs}/recorder", "x", true, OpenResult::Started, {"{programs}/recorder", "x"}, ""},
        ShellCase{"NoParameters", "recorder", std::nullopt, true, OpenResult::Started, {"recorder"}, ""},
        ShellCase{"EmptyParameters", "recorder", "", true, OpenResult::Started, {"recorder"}, ""},
        ShellCase{"ParametersOfBlanksOnly", "recorder", "   ", true, OpenResult::Started, {"recorder"}, ""},
        ShellCase{"DocumentGoesToTheOpener",
                  "{document}",
                  "ignored",
                  true,
                  OpenResult::Started,
                  {"xdg-open", "{document}"},
                  ""},
        ShellCase{
            "FolderGoesToTheOpener", "{folder}", std::nullopt, true, OpenResult::Started, {"xdg-open", "{folder}"}, ""},
        ShellCase{
            "WebAddressGoesToTheOpener", kAddress, std::nullopt, true, OpenResult::Started, {"xdg-open", kAddress}, ""},
        ShellCase{"MailAddressGoesToTheOpener",
                  "mailto:someone@example.com",
                  std::nullopt,
                  true,
                  OpenResult::Started,
                  {"xdg-open", "mailto:someone@example.com"},
                  ""},
        ShellCase{"UnknownName", "no-such-program-here", std::nullopt, true, OpenResult::NotFound, {}, ""},
        ShellCase{"UnknownPath", "/no/such/file", std::nullopt, true, OpenResult::NotFound, {}, ""},
        ShellCase{"DriveLetterIsNoAddress", "C:\\Windows", std::nullopt, true, OpenResult::NotFound, {}, ""},
        ShellCase{"NotExecutableIsNoProgram", "notes", std::nullopt, true, OpenResult::NotFound, {}, ""},
        ShellCase{"MissingFolderOnTheWay", "/no/such/folder/tool", std::nullopt, true, OpenResult::NotFound, {}, ""},
        ShellCase{"FileAsAFolderOnTheWay", "{document}/tool", std::nullopt, true, OpenResult::NotFound, {}, ""},
        ShellCase{"ScriptWithoutAShellLine",
                  "script",
                  "a 'b c'",
                  true,
                  OpenResult::Started,
                  {"recorder", "from-script", "a", "b c"},
                  ""},
        ShellCase{"DocumentWithoutAnOpener",
                  "{document}",
                  std::nullopt,
                  false,
                  OpenResult::Failed,
                  {},
                  "xdg-open: No such file or directory"},
        ShellCase{"BinaryForNoMachine", "broken", std::nullopt, true, OpenResult::Failed, {}, "Exec format error"},
        ShellCase{"PathThatCannotBeLookedAt",
                  "{folder}/loop/tool",
                  std::nullopt,
                  true,
                  OpenResult::Failed,
                  {},
                  "Too many levels of symbolic links"},
        ShellCase{"NameTooLong",
                  "/tmp/" + std::string(300, 'n'),
                  std::nullopt,
                  true,
                  OpenResult::Failed,
                  {},
                  "File name too long"}),
    [](const testing::TestParamInfo<ShellCase>& param_info) { return std::string(param_info.param.name); });

// Root reaches every folder: run as another user (linux.shell_as_unprivileged_user).
TEST(ShellOpenUnprivileged, APathThroughAFolderClosedToTheUserFailsWithItsReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root may look into every folder";
  const ProgramFolder closed;
  closed.AddRecorder("tool");
  // The tool is added first, as nothing can be created in the folder once its permissions are
  // gone. Without search permission even looking up the tool inside is refused.
  std::filesystem::permissions(closed.path(), std::filesystem::perms::none);
  fltk::PosixShell shell;
  const OpenOutcome outcome = shell.Open((closed.path() / "tool").string(), std::nullopt);
  // Access is given back before the check, so the folder is open again whatever the outcome was.
  std::filesystem::permissions(closed.path(), std::filesystem::perms::owner_all);
  // The refusal must not be reported as not found: the tool is there, but the user may not reach
  // it.
  EXPECT_EQ(outcome, (OpenOutcome{OpenResult::Failed, "Permission denied"}));
}

}  // namespace
}  // namespace quorvast::testing_support
