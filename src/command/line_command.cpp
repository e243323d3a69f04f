#include "command/line_command.h"

#include "text/trim.h"

namespace quorvast {
namespace {

// Reads one letter of `text` at `pos` and tells whether its upper case is the ASCII
// capital `capital`; advances `pos` past it.
bool MatchesCapital(std::string_view text, std::size_t& pos, char capital) {
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c == static_cast<unsigned char>(capital) || c == static_cast<unsigned char>(capital + ('a' - 'A'))) {
    ++pos;
    return true;
  }
  // The two letters outside ASCII whose capitals are ASCII letters of the keywords.
  const std::string_view dotless_i = "\xC4\xB1";  // U+0131
  const std::string_view long_s = "\xC5\xBF";     // U+017F
  const std::string_view rest = text.substr(pos);
  if ((capital == 'I' && rest.starts_with(dotless_i)) || (capital == 'S' && rest.starts_with(long_s))) {
    pos += 2;
    return true;
  }
  return false;
}

bool IsKeyword(std::string_view line, std::string_view capitals) {
  std::size_t pos = 0;
  for (char capital : capitals) {
    if (pos >= line.size() || !MatchesCapital(line, pos, capital)) return false;
  }
  return pos == line.size();
}

}  // namespace

LineCommand ParseLine(std::string_view text) {
  const std::string_view line = TrimSpaces(text);
  if (line.empty()) return {LineKind::Blank, {}, std::nullopt};
  if (IsKeyword(line, "EXIT")) return {LineKind::ExitWord, {}, std::nullopt};
  if (IsKeyword(line, "SETUP")) return {LineKind::SetupWord, {}, std::nullopt};
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return {LineKind::Launch, std::string(line), std::nullopt};
  return {LineKind::Launch, std::string(line.substr(0, space)), std::string(line.substr(space + 1))};
}

}  // namespace quorvast
