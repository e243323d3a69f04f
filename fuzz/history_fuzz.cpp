// Fuzz target: the kept lines' file. The input is the bytes of history.txt: what it
// reads as is bounded and well formed, is written back as it was read, and stays so
// when a line is run, forgotten and offered in the completion list.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "command/completion.h"
#include "command/history_file.h"
#include "command/recall.h"
#include "property_check.h"

namespace quorvast::fuzz {
namespace {

void CheckWellFormed(const std::vector<KeptLine>& lines, const PropertyCheck& check) {
  check(lines.size() <= Recall::kMostLines, "no more lines than are kept");
  std::set<std::string_view> seen;
  for (const KeptLine& kept : lines) {
    check(IsKeepableLine(kept.line), "every line may be kept");
    check(kept.line.size() <= kLongestHistoryLine, "no line is longer than the bound");
    check(kept.count > 0, "every line ran at least once");
    check(seen.insert(kept.line).second, "every line is there once");
  }
}

void CheckHistory(std::string_view bytes) {
  const PropertyCheck check(bytes);
  const std::vector<KeptLine> lines = ParseHistory(bytes);
  CheckWellFormed(lines, check);
  check(ParseHistory(FormatHistory(lines)) == lines, "what is written reads back the same");

  Recall recall;
  recall.Replace(lines);
  const std::string run = lines.empty() ? std::string("ls") : lines.front().line;
  recall.Add(run, 1);
  CheckWellFormed(recall.lines(), check);
  check(recall.lines().back().line == run, "the line run is the newest");
  check(recall.Back("") == run, "Up recalls it first");
  check(recall.Remove(run) && !recall.Remove(run), "it is forgotten once");

  const std::string_view text = bytes.substr(0, bytes.find('\n')).substr(0, 8);
  for (const CompletionRules* rules : {&kWindowsCompletion, &kLinuxCompletion}) {
    check(LineMatches(text, lines, *rules, 0, 10).size() <= 10, "no more matches than asked for");
  }
}

}  // namespace
}  // namespace quorvast::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::CheckHistory(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
