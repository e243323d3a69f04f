// What the shell does with each kind of file part: programs start directly,
// documents and addresses go to xdg-open, and the rest fails with its code.
#include <unistd.h>

#include <fstream>

#include "platform/fltk/posix_shell.h"
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

constexpr int kAnyStart = -1;  // any result above 32

struct ShellCase {
  const char* name;
  std::string file;  // "{programs}", "{document}" and "{folder}" stand for the test's own
  std::optional<std::string> parameters;
  bool with_opener = true;  // whether xdg-open is on PATH
  int result = kAnyStart;
  std::vector<std::string> started;  // the recorded argv; empty when nothing starts
};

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
      for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
        text.replace(at, name.size(), place);
    }
    return text;
  }

  TempFolder places_;
};

TEST_P(ShellOpen, StartsOrFailsAsTheFilePartSays) {
  const ShellCase& c = GetParam();
  std::ofstream(places_.path() / "notes.txt") << "a document\n";
  programs().AddFile("broken", "neither a program nor a script\n", true);
  programs().AddFile("notes", "not executable\n", false);
  if (c.with_opener) programs().AddRecorder("xdg-open");
  // Only the test's programs: no xdg-open of the machine's.
  const ScopedVariable path("PATH", programs().path().string());
  std::optional<std::string> parameters;
  if (c.parameters) parameters = Expand(*c.parameters);

  const int result = toolkit().shell().Open(box(), Expand(c.file), parameters);

  if (c.result == kAnyStart) {
    EXPECT_GT(result, 32);
  } else {
    EXPECT_EQ(result, c.result);
  }
  if (c.started.empty()) return;
  ASSERT_TRUE(records().WaitForCount(1));
  std::vector<std::string> expected;
  for (const std::string& argument : c.started) expected.push_back(Expand(argument));
  EXPECT_EQ(records().Read().front().argv, expected);
}

const std::string kAddress = "https://example.com/a?b=c";

INSTANTIATE_TEST_SUITE_P(
    Table, ShellOpen,
    testing::Values(
        ShellCase{"ProgramOnPath", "recorder", "a 'b c'", true, kAnyStart, {"recorder", "a", "b c"}},
        ShellCase{"ProgramByPath", "{programs}/recorder", "x", true, kAnyStart, {"{programs}/recorder", "x"}},
        ShellCase{"NoParameters", "recorder", std::nullopt, true, kAnyStart, {"recorder"}},
        ShellCase{"EmptyParameters", "recorder", "", true, kAnyStart, {"recorder"}},
        ShellCase{"ParametersOfBlanksOnly", "recorder", "   ", true, kAnyStart, {"recorder"}},
        ShellCase{"DocumentGoesToTheOpener", "{document}", "ignored", true, kAnyStart, {"xdg-open", "{document}"}},
        ShellCase{"FolderGoesToTheOpener", "{folder}", std::nullopt, true, kAnyStart, {"xdg-open", "{folder}"}},
        ShellCase{"WebAddressGoesToTheOpener", kAddress, std::nullopt, true, kAnyStart, {"xdg-open", kAddress}},
        ShellCase{"MailAddressGoesToTheOpener",
                  "mailto:someone@example.com",
                  std::nullopt,
                  true,
                  kAnyStart,
                  {"xdg-open", "mailto:someone@example.com"}},
        ShellCase{"UnknownName", "no-such-program-here", std::nullopt, true, Shell::kFileNotFound, {}},
        ShellCase{"UnknownPath", "/no/such/file", std::nullopt, true, Shell::kFileNotFound, {}},
        ShellCase{"DriveLetterIsNoAddress", "C:\\Windows", std::nullopt, true, Shell::kFileNotFound, {}},
        ShellCase{"NotExecutableIsNoProgram", "notes", std::nullopt, true, Shell::kFileNotFound, {}},
        ShellCase{"DocumentWithoutAnOpener", "{document}", std::nullopt, false, fltk::kNoOpener, {}},
        ShellCase{"NeitherProgramNorScript", "broken", std::nullopt, true, fltk::kBadFormat, {}}),
    [](const testing::TestParamInfo<ShellCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast::testing_support
