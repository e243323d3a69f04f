// Fuzz target: the line interpreter over any bytes typed into the box.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command/line_command.h"
#include "property_check.h"
#include "text/trim.h"

namespace quorvast::fuzz {
namespace {

// A byte that begins no well-formed UTF-8 sequence stands for itself above the last
// code point, where no letter is.
constexpr char32_t kNoCodePoint = 0x110000;

// Judges by the lead byte alone. 0 covers continuation bytes (0x80 to 0xBF), 0xC0 and 0xC1, which
// could only start overlong forms, and 0xF5 upwards, which would pass U+10FFFF.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code points of the text, each malformed byte as kNoCodePoint + byte.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = SequenceLength(lead);
    // The mask keeps the lead's payload bits: for C3 A9 the length is 2, 0x7F >> 2 is 0x1F, the
    // lead gives 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    // The length test must come before the loop, which reads text[i + k] without a bound of its
    // own.
    bool well_formed = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; well_formed && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      well_formed = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3Fu);
    }
    // Indexed by sequence length, the smallest point that needs that many bytes. E0 80 80 decodes
    // to 0, below 0x800, and is refused as overlong; surrogates are refused too.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    well_formed = well_formed && point >= kShortest[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    points += well_formed ? point : kNoCodePoint + lead;
    // After a malformed lead only one byte is skipped, so E2 41 still yields the letter A as its
    // second point.
    i += well_formed ? length : 1;
  }
  return points;
}

// Unicode's simple upper-case mapping, for the code points whose capital is an ASCII
// letter: a-z, the dotless i and the long s.
char32_t UpperCase(char32_t point) {
  if (point >= U'a' && point <= U'z') return point - (U'a' - U'A');
  if (point == 0x131) return U'I';
  if (point == 0x17F) return U'S';
  return point;
}

// `capitals` must already be upper case, as only the line is folded. A malformed byte lies above
// 0x10FFFF and so never equals a letter.
bool IsWord(std::string_view line, std::u32string_view capitals) {
  std::u32string upper = CodePoints(line);
  for (char32_t& point : upper) point = UpperCase(point);
  return upper == capitals;
}

void CheckLine(std::string_view text) {
  const PropertyCheck check(text);

  // The trimmed range is worked out here separately from TrimSpaces, to compare against. For a
  // line of spaces only, `first` reaches the end and the range is empty.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  const std::string_view trimmed = TrimSpaces(text);
  check(trimmed == text.substr(first, last - first), "trimming takes off the spaces at both ends, nothing else");

  const LineCommand command = ParseLine(text);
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
    // With two spaces, "a  b" must split into "a" and " b": only the first space is dropped, and
    // joining puts it back.
    check(command.file + " " + *command.parameters == trimmed,
          "the file, a space and the parameters give the trimmed line");
    check(!command.file.empty() && command.file.find(' ') == std::string::npos,
          "the file is what stands before the first space");
  }

  check(ParseLine(trimmed) == command, "the trimmed line means the same");
  check(ParseLine("  " + std::string(text) + " ") == command, "spaces around the line change nothing");
}

}  // namespace
}  // namespace quorvast::fuzz

// The length comes from `size`, so zero bytes inside the input are checked like the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::CheckLine(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
