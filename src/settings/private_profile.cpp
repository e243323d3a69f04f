#include "settings/private_profile.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "settings/profile_encoding.h"
#include "text/ascii_case.h"
#include "text/trim.h"

namespace quorvast {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

std::string_view WithoutQuotes(std::string_view value) {
  const bool quoted =
      value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

enum class LineKind { Blank, Section, Entry };

struct Line {
  std::size_t begin = 0;        // offset of the line's first byte in the text
  std::size_t content_end = 0;  // offset of its line end, or of the text's end
  std::size_t end = 0;          // offset after its line end
  LineKind kind = LineKind::Blank;
  std::string_view name;                  // of the section or the entry
  std::optional<std::string_view> value;  // of an entry, as it reads; none without '='
  bool HasLineEnd() const { return end > content_end; }
};

Line ClassifyLine(std::string_view content, Line line) {
  const std::string_view trimmed = TrimBlanks(content);
  if (trimmed.empty()) return line;
  const std::size_t close = trimmed.front() == '[' ? trimmed.rfind(']') : std::string_view::npos;
  if (close != std::string_view::npos) {
    line.kind = LineKind::Section;
    line.name = UpToNul(TrimBlanks(trimmed.substr(1, close - 1)));
    return line;
  }
  // In the order the Windows functions take them: blanks off, cut at a NUL, quotes off.
  line.kind = LineKind::Entry;
  const std::size_t equals = trimmed.find('=');
  line.name = UpToNul(TrimBlanks(trimmed.substr(0, equals)));
  if (equals != std::string_view::npos) line.value = WithoutQuotes(UpToNul(TrimBlanks(trimmed.substr(equals + 1))));
  return line;
}

// The lines of a text one after the other, past a byte order mark at its start, so that
// a reader can stop at the line it wants.
class LineReader {
 public:
  explicit LineReader(std::string_view text)
      : text_(text),
        begin_(text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0),
        next_feed_(Find('\n')),
        next_return_(Find('\r')) {}

  std::optional<Line> Next() {
    if (begin_ >= text_.size()) return std::nullopt;
    // Each line end is searched for with memchr and kept until the reader passes it,
    // so that every byte is searched once for each: CR alone ends lines too.
    if (next_feed_ < begin_) next_feed_ = Find('\n');
    if (next_return_ < begin_) next_return_ = Find('\r');
    Line line;
    line.begin = begin_;
    line.content_end = std::min(next_feed_, next_return_);
    line.end = line.content_end;
    if (line.end < text_.size()) {
      const bool crlf = text_[line.end] == '\r' && line.end + 1 < text_.size() && text_[line.end + 1] == '\n';
      line.end += crlf ? 2 : 1;
    }
    begin_ = line.end;
    return ClassifyLine(text_.substr(line.begin, line.content_end - line.begin), line);
  }

 private:
  // The first `c` from begin_ on, or the text's size.
  std::size_t Find(char c) const { return std::min(text_.find(c, begin_), text_.size()); }

  std::string_view text_;
  std::size_t begin_;
  std::size_t next_feed_;    // the first LF from a line's start on, or the text's size
  std::size_t next_return_;  // the same for CR
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  LineReader reader(text);
  while (std::optional<Line> line = reader.Next()) lines.push_back(*line);
  return lines;
}

// The index of the first header of `section`, or lines.size().
std::size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
  const auto found = std::ranges::find_if(
      lines, [&](const Line& line) { return line.kind == LineKind::Section && SameName(line.name, section); });
  return static_cast<std::size_t>(found - lines.begin());
}

// The index of the line after the section that starts at `header`.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
  std::size_t index = header + 1;
  while (index < lines.size() && lines[index].kind != LineKind::Section) ++index;
  return index;
}

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

bool IsWritableName(std::string_view name) {
  return !name.empty() && TrimBlanks(name).size() == name.size() && !HoldsLineBreakOrNul(name);
}

// Refuses what would change the file's meaning or could not be read back.
bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
  return IsWritableName(section) && section.find(']') == section.npos && IsWritableName(key) &&
         key.find('=') == key.npos && !key.starts_with('[') && !HoldsLineBreakOrNul(value);
}

std::string EntryLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

// `text` with `addition` (lines with their line ends) after the line `after`.
std::string InsertAfter(std::string_view text, const Line& after, std::string_view addition) {
  std::string result(text.substr(0, after.end));
  if (!after.HasLineEnd()) result += kLineEnd;
  result += addition;
  result += text.substr(after.end);
  return result;
}

bool IsWholeProfile(std::string_view text) {
  const bool ends_its_line = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  if (!ends_its_line) return false;
  LineReader reader(text);
  while (const std::optional<Line> line = reader.Next()) {
    if (line->kind == LineKind::Section) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> ProfileValue(std::string_view text, std::string_view section, std::string_view key) {
  LineReader reader(text);
  std::optional<Line> line;
  do {
    line = reader.Next();
  } while (line && !(line->kind == LineKind::Section && SameName(line->name, section)));
  while (line) {
    line = reader.Next();
    if (!line || line->kind == LineKind::Section) return std::nullopt;
    if (line->kind == LineKind::Entry && SameName(line->name, key)) {
      return line->value ? std::optional<std::string>(*line->value) : std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::string> ProfileWithValue(std::string_view text, std::string_view section, std::string_view key,
                                            std::string_view value) {
  if (!IsWritable(section, key, value)) return std::nullopt;
  const std::vector<Line> lines = SplitLines(text);
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size()) {
    std::string result(text);
    if (!lines.empty() && !lines.back().HasLineEnd()) result += kLineEnd;
    result += "[" + std::string(section) + "]" + std::string(kLineEnd) + EntryLine(key, value) + std::string(kLineEnd);
    return result;
  }
  const std::size_t end = SectionEnd(lines, header);
  std::size_t last_filled = header;
  for (std::size_t index = header + 1; index < end; ++index) {
    const Line& line = lines[index];
    if (line.kind == LineKind::Blank) continue;
    last_filled = index;
    if (SameName(line.name, key)) {
      return std::string(text.substr(0, line.begin)) + EntryLine(line.name, value) +
             std::string(text.substr(line.content_end));
    }
  }
  return InsertAfter(text, lines[last_filled], EntryLine(key, value) + std::string(kLineEnd));
}

FileRead ReadProfileFile(const Files& files, const std::string& path, const std::string& origin) {
  FileRead file = files.Read(path);
  if (file.outcome != FileRead::Outcome::Missing) return file;
  for (const std::string& left : files.LeftNewFiles(path)) {
    FileRead candidate = files.Read(left);
    if (candidate.outcome == FileRead::Outcome::Read && IsWholeProfile(DecodeProfile(candidate.bytes).text)) {
      return candidate;
    }
  }
  if (origin.empty() || origin == path) return file;
  FileRead copy = files.Read(origin);
  return copy.outcome == FileRead::Outcome::Read ? copy : file;
}

std::optional<std::string> ReadProfileValue(const Files& files, const std::string& path, std::string_view section,
                                            std::string_view key, const std::string& origin) {
  const FileRead file = ReadProfileFile(files, path, origin);
  if (file.outcome != FileRead::Outcome::Read) return std::nullopt;
  return ProfileValue(DecodeProfile(file.bytes).text, section, key);
}

bool WriteProfileValue(const Files& files, const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value, const std::string& origin) {
  if (!IsWritable(section, key, value)) return false;
  return files.WhileLocked(path, [&] {
    const FileRead own = files.Read(path);
    const FileRead file = own.outcome == FileRead::Outcome::Missing ? ReadProfileFile(files, path, origin) : own;
    if (file.outcome == FileRead::Outcome::Failed) return false;
    const ProfileText old_text = DecodeProfile(file.bytes);
    const std::optional<std::string> new_text = ProfileWithValue(old_text.text, section, key, value);
    if (!new_text) return false;
    const std::optional<std::string> new_bytes = EncodeProfile(old_text, *new_text);
    if (!new_bytes) return false;
    return (own.outcome == FileRead::Outcome::Read && *new_bytes == own.bytes) || files.Replace(path, *new_bytes);
  });
}

}  // namespace quorvast
