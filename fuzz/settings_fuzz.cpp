// Fuzz target: the settings file. The input is the bytes of cmdline.ini: its values are
// read through the profile reader and through Settings on a real file, and values are
// written into it and read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "property_check.h"
#include "settings/private_profile.h"
#include "settings/profile_encoding.h"
#include "settings/settings.h"

namespace quorvast::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKeys[] = {"top", "left", "fcolor", "bcolor"};
constexpr std::size_t kLongestSetting = 127;

// A fresh folder, removed with its contents at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = fs::temp_directory_path() / ("quorvast-fuzz-" + std::to_string(random()) + std::to_string(random()));
      if (fs::create_directory(path_)) return;
    }
    throw std::runtime_error("no fresh scratch folder");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write the settings file");
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

// The lines of a text, each with its line end (CR LF, LF or CR; none at the very end).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      end = text.size();
    } else {
      end += text.substr(end).starts_with("\r\n") ? std::size_t{2} : std::size_t{1};
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (line.ends_with('\r') || line.ends_with('\n')) line.remove_suffix(1);
  return line;
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Names the file itself uses, as a reader would ask for them: the sections of header
// lines and the keys of entry lines, a few of each.
struct Names {
  std::vector<std::string> sections{"Cmdline", "Other"};
  std::vector<std::string> keys{kKeys, kKeys + std::size(kKeys)};
};

Names NamesIn(std::string_view text) {
  constexpr std::size_t kMostSections = 4;
  constexpr std::size_t kMostKeys = 6;
  Names names;
  for (const std::string_view line : Lines(text)) {
    const std::string_view content = TrimBlanks(WithoutLineEnd(line));
    const std::size_t close = content.rfind(']');
    if (content.starts_with('[') && close != std::string_view::npos) {
      if (names.sections.size() < kMostSections) {
        names.sections.emplace_back(UpToNul(TrimBlanks(content.substr(1, close - 1))));
      }
    } else if (!content.empty() && names.keys.size() < kMostKeys) {
      names.keys.emplace_back(UpToNul(TrimBlanks(content.substr(0, content.find('=')))));
    }
  }
  return names;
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
  std::vector<std::string> added(after.begin() + static_cast<std::ptrdiff_t>(prefix),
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
  for (const std::string& line : added) {
    if (line != new_entry && line != "[Cmdline]\r\n") return false;
  }
  return true;
}

// Every value that the names find in a text, section by section.
std::vector<std::optional<std::string>> ValuesOf(std::string_view text, const Names& names) {
  std::vector<std::optional<std::string>> values;
  for (const std::string& section : names.sections) {
    for (const std::string& key : names.keys) values.push_back(ProfileValue(text, section, key));
  }
  return values;
}

void CheckReads(std::string_view text, const Names& names, const PropertyCheck& check) {
  const std::string appended = std::string(text) + "\r\n[Zz]\r\nq=1\r\n";
  for (const std::string& section : names.sections) {
    for (const std::string& key : names.keys) {
      const std::optional<std::string> value = ProfileValue(text, section, key);
      check(!value || value->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
            "a value holds no line end and no NUL");
      check(ProfileValue(text, AsciiUpper(section), AsciiUpper(key)) == value, "names compare without regard to case");
      if (!SameName(section, "Zz")) {
        check(ProfileValue(appended, section, key) == value, "lines added at the end change no earlier value");
      }
    }
  }
}

void CheckWrite(std::string_view text, std::string_view key, std::string_view value, const Names& names,
                const std::vector<std::optional<std::string>>& values_before, const PropertyCheck& check) {
  const std::optional<std::string> written = ProfileWithValue(text, "Cmdline", key, value);
  const bool refused = value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
  check(written.has_value() != refused, "a write is refused for a value with CR, LF or NUL");
  if (!written) return;
  check(ProfileValue(*written, "Cmdline", key) == AsReadBack(value), "a written value reads back");
  const std::vector<std::optional<std::string>> values_after = ValuesOf(*written, names);
  for (std::size_t i = 0; i < values_after.size(); ++i) {
    const std::string& section = names.sections[i / names.keys.size()];
    const std::string& other = names.keys[i % names.keys.size()];
    check(values_after[i] == values_before[i] || (SameName(section, "Cmdline") && SameName(other, key)),
          "a write leaves every other value as it was");
  }
  check(KeepsEveryOtherLine(text, *written, key, value), "a write keeps every other line as it stands");
}

// ReadSetting and WriteSetting of `key` on a real cmdline.ini holding the input.
void CheckSettingsFile(std::string_view text, std::string_view key, const std::vector<std::string>& values,
                       const PropertyCheck& check) {
  // One folder for the whole run: making one for every input would slow the fuzzing down.
  static const ScratchFolder folder;
  const Settings settings(SystemFiles(), [] {
    const std::u8string path = folder.path().u8string();
    return std::string(path.begin(), path.end());
  });
  const std::string path = settings.SettingsPath();
  const fs::path file(std::u8string(path.begin(), path.end()));
  const ProfileText decoded = DecodeProfile(text);
  check(EncodeProfile(decoded, decoded.text) == std::string(text), "decoding and encoding again keeps every byte");

  WriteFile(file, text);
  const SettingValue read = settings.ReadSetting(key);
  const std::string value = ProfileValue(decoded.text, "Cmdline", key).value_or("");
  const std::string_view kept = std::string_view(value).substr(0, kLongestSetting);
  check(read.count == static_cast<std::int16_t>(kept.size()), "ReadSetting counts the stored bytes, at most 127");
  std::string_view trimmed = kept;
  while (trimmed.starts_with(' ')) trimmed.remove_prefix(1);
  while (trimmed.ends_with(' ')) trimmed.remove_suffix(1);
  check(read.text == trimmed, "ReadSetting gives the stored text without spaces around it");

  for (const std::string& written : values) {
    WriteFile(file, text);
    settings.WriteSetting(key, written);
    const std::optional<std::string> edited = ProfileWithValue(decoded.text, "Cmdline", key, written);
    const std::optional<std::string> expected = edited ? EncodeProfile(decoded, *edited) : std::nullopt;
    check(ReadFile(file) == expected.value_or(std::string(text)),
          "WriteSetting leaves the file as the profile writer says, or untouched when refused");
  }
}

void CheckSettings(std::string_view text) {
  const PropertyCheck check(text);
  const Names names = NamesIn(text);
  CheckReads(text, names, check);

  // A few writes for each input, as every write is checked against every value: what the
  // program writes, a value that reads back otherwise, one that is refused, and one that
  // the file holds. The input's length picks the key and the value found.
  const std::vector<std::optional<std::string>> values_before = ValuesOf(text, names);
  std::vector<std::string> found;
  for (const std::optional<std::string>& value : values_before) {
    if (value) found.push_back(*value);
  }
  const std::string_view key = kKeys[text.size() % std::size(kKeys)];
  const std::string value = found.empty() ? "'quoted' " : found[text.size() % found.size()];
  const std::pair<std::string_view, std::string> writes[] = {
      {"top", " 5475"}, {"fcolor", ""}, {"left", " \"-1\" "}, {"bcolor", "1\r2"}, {key, value}};
  for (const auto& [written_key, written_value] : writes) {
    CheckWrite(text, written_key, written_value, names, values_before, check);
  }
  // Files are slow: one key goes through a real one.
  CheckSettingsFile(text, key, {" 5475", value}, check);
}

}  // namespace
}  // namespace quorvast::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvast::fuzz::CheckSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
