// Fuzz target: the kept lines' file. The input is the bytes of the file: what it
// reads as is bounded and well formed, is written back as it was read, and stays so
// when a line is run, forgotten and offered in the completion list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
  std::vector<std::string_view> sorted;
  sorted.reserve(lines.size());
  for (const KeptLine& kept : lines) {
    check(IsKeepableLine(kept.line), "every line may be kept");
    check(kept.line.size() <= kLongestKeptLine, "no line is longer than the bound");
    check(kept.count > 0, "every line ran at least once");
    sorted.push_back(kept.line);
  }
  std::sort(sorted.begin(), sorted.end());
  check(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(), "every line is there once");
}

// Whether `after` is `lines` once `run`, the oldest of them (a new line when there are
// none), is run once more at time 1: it moves to the newest place with one more run.
bool RanOnceMore(const std::vector<KeptLine>& lines, const std::string& run, const std::vector<KeptLine>& after) {
  if (lines.empty()) return after == std::vector<KeptLine>{{run, 1, 1}};
  const KeptLine& oldest = lines.front();
  const KeptLine newest{run, oldest.count == UINT32_MAX ? oldest.count : oldest.count + 1,
                        std::max<std::int64_t>(oldest.time, 1)};
  return after.size() == lines.size() && std::equal(lines.begin() + 1, lines.end(), after.begin()) &&
         after.back() == newest;
}

void CheckHistory(std::string_view bytes) {
  const PropertyCheck check(bytes);
  const std::vector<KeptLine> lines = ParseHistory(bytes);
  CheckWellFormed(lines, check);
  const HistoryText written = ReadHistory(FormatHistory(lines));
  check(written.own && written.lines == lines && !written.lines_skipped,
        "what is written is the program's own and reads back the same, whole");
  const HistoryText read = ReadHistory(bytes);
  check(!read.own || read.lines == lines, "a file of its own reads as its entries");
  check(read.own || read.lines.empty(), "nothing is read of another's file");

  Recall recall;
  recall.Replace(lines);
  const std::string run = lines.empty() ? std::string("ls") : lines.front().line;
  recall.Add(run, 1);
  check(RanOnceMore(lines, run, recall.lines()),
        "the line run is the newest, counted once more, the rest as they were");
  check(recall.Back("") == run, "Up recalls it first");
  check(recall.Remove(run) && !recall.Remove(run), "it is forgotten once");

  // The rules of one system or the other, as the input's hash picks them: both on
  // every input would cost more inputs a second than they find.
  const std::string_view text = bytes.substr(0, bytes.find('\n')).substr(0, 8);
  const CompletionRules* const rules[] = {&kWindowsCompletion, &kLinuxCompletion};
  check(LineMatches(text, lines, *rules[Picked(InputHash(bytes), std::size(rules))], 0, 10).size() <= 10,
        "no more matches than asked for");
}

}  // namespace
}  // namespace quorvast::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::CheckHistory(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
