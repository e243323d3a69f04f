// Fuzz target: the line interpreter over any bytes typed into the box.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command/line_command.h"
#include "property_check.h"
#include "text/trim.h"
#include "text/utf8.h"

namespace quorvast::fuzz {
namespace {

// Unicode's simple upper-case mapping, for the code points whose capital is an ASCII
// letter: a-z, the dotless i and the long s.
char32_t UpperCase(char32_t point) {
  // Subtracting the fixed gap of 0x20 turns 'x' (0x78) into 'X' (0x58).
  if (point >= U'a' && point <= U'z') return point - (U'a' - U'A');
  if (point == 0x131) return U'I';
  if (point == 0x17F) return U'S';
  return point;
}

bool IsWord(std::string_view line, std::u32string_view capitals) {
  std::u32string upper = CodePoints(line, line.size());
  for (char32_t& point : upper) point = UpperCase(point);
  return upper == capitals;
}

void CheckLine(std::string_view text) {
  const PropertyCheck check(text);

  // These loops find the bounds without TrimSpaces, so that the check below has something
  // independent to compare with. Only the space character is taken off; a tab stays. For three
  // spaces `first` stops at 3 and `last > first` keeps `last` there, which leaves an empty text.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  const std::string_view trimmed = TrimSpaces(text);
  check(trimmed == text.substr(first, last - first), "trimming takes off the spaces at both ends, nothing else");

  const LineCommand command = ParseLine(text);
  // Comparing two truth values checks both directions: a blank line has to give this kind, and no
  // other line may.
  check((command.kind == LineKind::Blank) == trimmed.empty(), "Blank exactly when the trimmed line is empty");
  check((command.kind == LineKind::ExitWord) == (!trimmed.empty() && IsWord(trimmed, U"EXIT")),
        "ExitWord exactly when the trimmed line is the word EXIT");
  check((command.kind == LineKind::SetupWord) == (!trimmed.empty() && IsWord(trimmed, U"SETUP")),
        "SetupWord exactly when the trimmed line is the word SETUP");

  if (command.kind != LineKind::Launch) {
    check(command.file.empty() && !command.parameters, "only a Launch has a file or parameters");
  } else if (!command.parameters) {
    check(command.file == trimmed, "without parameters the file is the trimmed line");
    check(trimmed.find(' ') == std::string_view::npos, "parameters are absent only when the line holds no space");
  } else {
    // The split is at the first space alone: "a  b" has to give the file "a" and the parameters "
    // b", the second space kept.
    check(command.file + " " + *command.parameters == trimmed,
          "the file, a space and the parameters give the trimmed line");
    check(!command.file.empty() && command.file.find(' ') == std::string::npos,
          "the file is what stands before the first space");
  }

  check(ParseLine(trimmed) == command, "the trimmed line means the same");
  // The spaces go around the untrimmed text, so a blank input stays blank here too.
  check(ParseLine("  " + std::string(text) + " ") == command, "spaces around the line change nothing");
}

}  // namespace
}  // namespace quorvast::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::CheckLine(std::string_view(reinterpret_cast<const char*>(data), size));
  // A property that fails aborts inside PropertyCheck, so this is reached only when all of them
  // held.
  return 0;
}
