// Fuzz target: the settings file. The input is the bytes of cmdline.ini: its values are
// read through the profile reader and through Settings, and values are written into it
// and read back. Settings works on a file in memory (memory_files.h), so that every
// input takes the program's own way from the file's bytes on without the disk's cost.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memory_files.h"
#include "property_check.h"
#include "settings/private_profile.h"
#include "settings/profile_encoding.h"
#include "settings/settings.h"

namespace quorvast::fuzz {
namespace {

constexpr std::string_view kKeys[] = {"top", "left", "fcolor", "bcolor"};
constexpr std::size_t kLongestSetting = 127;
constexpr std::string_view kProgramFolder = "/program";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
  return upper;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Calls `visit` with each line of a text, with its line end (CR LF, LF or CR; none at
// the very end).
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end < text.size()) end += text.substr(end).starts_with("\r\n") ? std::size_t{2} : std::size_t{1};
    visit(text.substr(begin, end - begin));
    begin = end;
  }
}

// The lines of a text, each with its line end.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(
      static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; })) +
      1);
  ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (line.ends_with('\r') || line.ends_with('\n')) line.remove_suffix(1);
  return line;
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// A section and a key, as a reader would ask for them.
struct Name {
  std::string section;
  std::string key;
};

// Calls `visit` with each name that a text uses: the section of each header line, with
// true, and the key of each entry line, with false.
template <typename Visit>
void ForEachNameIn(std::string_view text, Visit visit) {
  ForEachLine(text, [&](std::string_view line) {
    const std::string_view content = TrimBlanks(WithoutLineEnd(line));
    const std::size_t close = content.rfind(']');
    if (content.starts_with('[') && close != std::string_view::npos) {
      visit(true, UpToNul(TrimBlanks(content.substr(1, close - 1))));
    } else if (!content.empty()) {
      visit(false, UpToNul(TrimBlanks(content.substr(0, content.find('=')))));
    }
  });
}

// A name to ask for besides the program's own, picked from a few others and those the
// file itself uses (the sections of header lines, the keys of entry lines), in order.
Name NameAsked(std::string_view text, std::uint64_t hash) {
  std::vector<std::string_view> sections = {"Cmdline", "Other"};
  std::vector<std::string_view> keys(std::begin(kKeys), std::end(kKeys));
  ForEachNameIn(text, [&](bool section, std::string_view found) { (section ? sections : keys).push_back(found); });
  return {std::string(sections[Picked(hash, sections.size())]), std::string(keys[Picked(hash / 31, keys.size())])};
}

// The value as the file gives it back: blanks off, then a pair of quotes around it.
std::string AsReadBack(std::string_view value) {
  value = TrimBlanks(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Whether `written` is `text` with `key` set to `value` in [Cmdline] and every other
// line kept: at most one line replaced by the entry, with its own line end, new lines
// (the entry, the section's header) in one place, and CR LF after a last line without.
bool KeepsEveryOtherLine(std::string_view text, std::string_view written, std::string_view key,
                         std::string_view value) {
  // A byte order mark at the start stands before the first line, whatever is written.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (text.starts_with(kUtf8Bom)) {
    if (!written.starts_with(kUtf8Bom)) return false;
    text.remove_prefix(kUtf8Bom.size());
    written.remove_prefix(kUtf8Bom.size());
  }
  const std::vector<std::string_view> before = Lines(text);
  const std::vector<std::string_view> after = Lines(written);
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  std::vector<std::string_view> lost(before.begin() + static_cast<std::ptrdiff_t>(prefix),
                                     before.end() - static_cast<std::ptrdiff_t>(suffix));
  std::vector<std::string_view> added(after.begin() + static_cast<std::ptrdiff_t>(prefix),
                                      after.end() - static_cast<std::ptrdiff_t>(suffix));
  if (lost.size() > 1) return false;

  const std::string new_entry = std::string(key) + "=" + std::string(value) + "\r\n";
  const auto take = [&](const std::string& line) {
    for (auto it = added.begin(); it != added.end(); ++it) {
      if (*it == line) {
        added.erase(it);
        return true;
      }
    }
    return false;
  };
  if (lost.size() == 1) {
    const std::string_view line = lost.front();
    const std::string_view content = WithoutLineEnd(line);
    const std::string_view line_end = line.substr(content.size());
    const std::string_view entry = TrimBlanks(content);
    const std::string_view spelt = UpToNul(TrimBlanks(entry.substr(0, entry.find('='))));
    const bool replaced =
        SameName(spelt, key) && take(std::string(spelt) + "=" + std::string(value) + std::string(line_end));
    const bool ended = line_end.empty() && line.data() == before.back().data() && take(std::string(line) + "\r\n");
    if (!replaced && !ended) return false;
  }
  for (const std::string_view line : added) {
    if (line != new_entry && line != "[Cmdline]\r\n") return false;
  }
  return true;
}

// The program's settings, with its folder and cmdline.ini in memory.
struct SettingsInMemory {
  SettingsInMemory() = default;
  SettingsInMemory(const SettingsInMemory&) = delete;
  SettingsInMemory& operator=(const SettingsInMemory&) = delete;

  MemoryFiles files{std::string(kProgramFolder)};
  Settings settings{files, [this] { return files.folder(); }};
  std::string path = settings.SettingsPath();
};

// How a name reads in a text, asked in other ways: in capitals, and with lines added
// at the end.
void CheckRead(std::string_view text, const Name& name, const std::optional<std::string>& value,
               const PropertyCheck& check) {
  const auto& [section, key] = name;
  check(!value || value->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
        "a value holds no line end and no NUL");
  check(ProfileValue(text, AsciiUpper(section), AsciiUpper(key)) == value, "names compare without regard to case");
  if (!SameName(section, "Zz")) {
    const std::string appended = std::string(text) + "\r\n[Zz]\r\nq=1\r\n";
    check(ProfileValue(appended, section, key) == value, "lines added at the end change no earlier value");
  }
}

// ReadSetting of `key` on a cmdline.ini holding the input.
void CheckReadSetting(std::string_view text, std::string_view key, const Name& other, const PropertyCheck& check) {
  SettingsInMemory program;
  program.files.Put(program.path, text);
  const SettingValue read = program.settings.ReadSetting(key);

  const ProfileText decoded = DecodeProfile(text);
  check(EncodeProfile(decoded, decoded.text) == std::string(text), "decoding and encoding again keeps every byte");
  const std::optional<std::string> value = ProfileValue(decoded.text, "Cmdline", key);
  const std::string_view kept = (value ? std::string_view(*value) : std::string_view()).substr(0, kLongestSetting);
  check(read.count == static_cast<std::int16_t>(kept.size()), "ReadSetting counts the stored bytes, at most 127");
  std::string_view trimmed = kept;
  while (trimmed.starts_with(' ')) trimmed.remove_prefix(1);
  while (trimmed.ends_with(' ')) trimmed.remove_suffix(1);
  check(read.text == trimmed, "ReadSetting gives the stored text without spaces around it");
  check(read.present == value.has_value(), "ReadSetting finds the key where the file has it");
  CheckRead(decoded.text, {"Cmdline", std::string(key)}, value, check);
  CheckRead(decoded.text, other, ProfileValue(decoded.text, other.section, other.key), check);
}

// WriteSetting of `key` and `value` on a cmdline.ini holding the input: the file afterwards
// holds the value, in the file's own encoding, and every other line and value as it was.
void CheckWriteSetting(std::string_view text, std::string_view key, std::string_view value, const Name& other,
                       const PropertyCheck& check) {
  SettingsInMemory program;
  program.files.Put(program.path, text);
  program.settings.WriteSetting(key, value);
  const std::string after = program.files.BytesOf(program.path);

  const bool refused = value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
  if (refused) {
    check(after == text, "a value with CR, LF or NUL is refused, and the file left as it was");
    return;
  }
  const ProfileText before = DecodeProfile(text);
  const ProfileText written = DecodeProfile(after);
  check(written.encoding == before.encoding && written.odd_byte == before.odd_byte,
        "a write keeps the file's encoding");
  check(ProfileValue(written.text, "Cmdline", key) == AsReadBack(value), "a written value reads back");
  if (!(SameName(other.section, "Cmdline") && SameName(other.key, key))) {
    check(ProfileValue(written.text, other.section, other.key) == ProfileValue(before.text, other.section, other.key),
          "a write leaves every other value as it was");
  }
  check(KeepsEveryOtherLine(before.text, written.text, key, value), "a write keeps every other line as it stands");
}

// With no file, no key has a value, and the first write makes the file.
void CheckNoFile(std::string_view key, std::string_view value, const PropertyCheck& check) {
  SettingsInMemory program;
  check(program.path == std::string(kProgramFolder) + "/cmdline.ini", "the settings file lies in the program's folder");
  check(program.settings.ReadSetting(key).count == 0, "no file: the key has no value");
  program.settings.WriteSetting(key, value);
  check(program.files.BytesOf(program.path) == "[Cmdline]\r\n" + std::string(key) + "=" + std::string(value) + "\r\n",
        "the first write makes the file with the section and the key");
}

// One operation of the program on each input, as the input's hash picks it, and what
// must hold around it: checking more of one input would cost the fuzzing more inputs a
// second than it would find.
void CheckSettings(std::string_view text) {
  const PropertyCheck check(text);
  const std::uint64_t hash = InputHash(text);
  const std::string_view key = kKeys[Picked(hash, std::size(kKeys))];
  const Name other = NameAsked(text, hash / std::size(kKeys));
  // What the program writes, a value that reads back otherwise, one that is refused, and
  // a value that the file holds.
  const std::string_view writes[] = {" 5475", "", " \"-1\" ", "1\r2", "'quoted' "};
  const std::size_t pick = Picked(hash / 977, std::size(writes) + 2);
  if (text.empty()) {
    CheckNoFile(key, writes[pick % std::size(writes)] == std::string_view("1\r2") ? "255" : " 5475", check);
  } else if (pick < std::size(writes)) {
    CheckWriteSetting(text, key, writes[pick], other, check);
  } else if (pick == std::size(writes)) {
    const std::optional<std::string> found = ProfileValue(DecodeProfile(text).text, other.section, other.key);
    CheckWriteSetting(text, key, found.value_or("held"), other, check);
  } else {
    CheckReadSetting(text, key, other, check);
  }
}

}  // namespace
}  // namespace quorvast::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::CheckSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
