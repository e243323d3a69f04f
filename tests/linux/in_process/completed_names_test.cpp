// A completed name through the shell that Ctrl+Enter gives the line to: the line's
// words, through sh's eval as the terminal runs it, are the completed name, whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command/completion.h"
#include "core/awkward_names.h"

namespace quorvast::testing_support {
namespace {

// What `sh -c 'eval "$1"' sh LINE` writes on its standard output, run in `folder`.
std::string ThroughShell(const std::string& line, const std::string& folder) {
  int ends[2];
  if (pipe(ends) != 0) return "<no pipe>";
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execl("/bin/sh", "sh", "-c", "eval \"$1\"", "sh", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  std::string output;
  char chunk[256];
  for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) output.append(chunk, static_cast<size_t>(got));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return output;
}

TEST(CompletedNames, ReachTheShellWhole) {
  // A folder of files that a glob would match, where a command run by mistake leaves
  // a trace.
  char folder_template[] = "/tmp/quorvast-names-XXXXXX";
  const std::string folder = mkdtemp(folder_template);
  for (const char* file : {"a.txt", "whatX", "a"}) std::ofstream(folder + "/" + file).put('x');
  const std::string text = "printf %s\\\\0 ./";
  const TypedWord word = FindTypedWord(text, kLinuxCompletion);
  for (const std::string& name : kAwkwardNames) {
    const FolderEntry entry{name, FolderEntry::Kind::File};
    const std::vector<Match> matches = EntryMatches(text, word, "./", {&entry}, kLinuxCompletion, 1);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(ThroughShell(matches.front().line, folder), "./" + name + std::string(1, '\0')) << matches.front().line;
  }
  EXPECT_NE(access((folder + "/pwned").c_str(), F_OK), 0) << "no name ran as a command";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvast::testing_support
