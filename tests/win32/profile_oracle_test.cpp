// The settings file against the system's own profile functions: the same file texts read
// with ours and with GetPrivateProfileStringW, and the same writes made with ours and with
// WritePrivateProfileStringW.
//
// Intended differences, not compared here:
// - A written value keeps its leading spaces (" 5475"), which the system's function drops;
//   the position is written with a space in front of it. Reads trim it either way.
// - Our write replaces the file through a new file and a rename, so a crash leaves the old
//   or the new text; the system's rewrites the file in place.
// - Ours leaves every other line as it stands; the system's rewrites the whole file (under
//   Wine: blank lines dropped, lines trimmed, every line end CR LF). A file compares byte
//   for byte only where it holds nothing that such a rewrite would change.
// - A UTF-8 byte order mark is skipped, as Wine does and Windows does not. A file with a
//   UTF-16 mark of either byte order is read and written in that order, mark kept, as Wine
//   does; Windows knows only the little-endian one.
// - Names compare without regard to the case of ASCII letters only; the system folds the
//   other letters of the code page too. The program's names are ASCII.
// - The system reads ";key" lines as keys as ours does, but ours never asks for such a key,
//   and blanks other than space and tab (vertical tab, form feed) were measured under Wine
//   only; neither is compared.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "../core/settings_test_support.h"
#include "platform/files.h"
#include "settings/private_profile.h"
#include "settings/settings.h"
#include "win32/text.h"

namespace quorvast {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TestFolder;
using testing_support::Utf16;
using testing_support::WriteBytes;
using namespace std::string_literals;
constexpr auto kLittle = testing_support::ByteOrder::Little;
constexpr auto kBig = testing_support::ByteOrder::Big;

// The tables hold ASCII only, where a byte and a wide character are the same character.
std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

constexpr wchar_t kMissing[] = L"<no such key>";

// The value as the system reads it; nothing when it gives back the default.
std::optional<std::wstring> SystemValue(const fs::path& file, std::string_view section, std::string_view key) {
  std::vector<wchar_t> buffer(16384);
  const DWORD count = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), kMissing, buffer.data(),
                                               static_cast<DWORD>(buffer.size()), file.c_str());
  std::wstring value(buffer.data(), count);
  if (value == kMissing) return std::nullopt;
  return value;
}

std::optional<std::wstring> OurValue(const fs::path& file, std::string_view section, std::string_view key) {
  const std::optional<std::string> value = ReadProfileValue(SystemFiles(), TestFolder::Utf8Of(file), section, key);
  if (!value) return std::nullopt;
  return Widen(*value);
}

// ReadSetting done as the box's settings file has always been read: a buffer of 128
// spaces, the default "", the text trimmed of spaces up to the NUL.
SettingValue SystemSetting(const fs::path& file, std::string_view key) {
  std::wstring buffer(128, L' ');
  const DWORD count = GetPrivateProfileStringW(L"Cmdline", Widen(key).c_str(), L"", buffer.data(), 128, file.c_str());
  std::wstring text = buffer.substr(0, buffer.find(L'\0'));
  text.erase(0, text.find_first_not_of(L' '));
  text.erase(text.find_last_not_of(L' ') + 1);
  return {static_cast<std::int16_t>(count), std::string(text.begin(), text.end())};
}

const std::vector<std::string> kSections = {"Cmdline", "cmdline", "Other", "Cmd]line", "Cmd"};
const std::vector<std::string> kKeys = {"top", "TOP", "left", "fcolor", "bcolor", "x", "[x", "bc"};

void ExpectSameReads(const fs::path& file, const fs::path& other) {
  for (const std::string& section : kSections) {
    for (const std::string& key : kKeys) {
      EXPECT_EQ(SystemValue(file, section, key), SystemValue(other, section, key)) << "[" << section << "] " << key;
      EXPECT_EQ(OurValue(file, section, key), OurValue(other, section, key)) << "[" << section << "] " << key;
    }
  }
}

struct ReadCase {
  const char* name;
  std::string text;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ProfileReadOracleTest : public testing::TestWithParam<ReadCase> {
 protected:
  TestFolder folder_;
};

TEST_P(ProfileReadOracleTest, ReadsWhatTheSystemReads) {
  const fs::path file = folder_.path() / "cmdline.ini";
  WriteBytes(file, GetParam().text);
  for (const std::string& section : kSections) {
    for (const std::string& key : kKeys) {
      EXPECT_EQ(OurValue(file, section, key), SystemValue(file, section, key)) << "[" << section << "] " << key;
    }
  }
  const Settings settings(SystemFiles(), [this] { return folder_.Utf8(); });
  for (const char* key : {"top", "left", "fcolor", "bcolor"}) {
    const SettingValue ours = settings.ReadSetting(key);
    const SettingValue system = SystemSetting(file, key);
    EXPECT_EQ(ours.count, system.count) << key;
    EXPECT_EQ(ours.text, system.text) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileReadOracleTest,
    testing::Values(
        ReadCase{"Written", "[Cmdline]\r\nfcolor=255\r\nbcolor=\r\ntop= 5475\r\nleft=-120\r\n"}, ReadCase{"Empty", ""},
        ReadCase{"BlankLines", "\r\n  \r\n\r\n"},
        ReadCase{"BlanksAndCase", "[cmdline]\r\n  TOP  =  5475  \r\n\tLeft\t=\t7785\t\r\nfcolor = 2 55 \r\n"},
        ReadCase{"Headers", "  [ Cmdline ]  junk\r\ntop=1\r\n[Cmd]line]\r\nleft=2\r\n"},
        ReadCase{"HeaderWithoutBracket", "[Cmdline\r\ntop=1\r\n"},
        ReadCase{"BracketLineInASection", "[Cmdline]\r\n[x\r\ntop=5\r\n[x=6\r\n"},
        ReadCase{"Quotes", "[Cmdline]\r\ntop=\"5\"\r\nleft='7'\r\nfcolor=\"1\r\nbcolor=\"\r\nx=\"a'\r\n"},
        ReadCase{"QuotedBlanks", "[Cmdline]\r\ntop=\" 5 \"\r\nleft=\"\"\r\nfcolor=  '  '  \r\nbcolor=\"\"\"\r\n"},
        ReadCase{"Duplicates", "[Cmdline]\r\ntop=1\r\ntop=2\r\n[CMDLINE]\r\nleft=3\r\n[Other]\r\ntop=4\r\n"},
        ReadCase{"Comments", "; top=0\r\n[Cmdline]\r\n;top=1\r\n# left=2\r\nleft=3\r\n"},
        ReadCase{"KeysAboveAnySection", "top=1\r\n[Cmdline]\r\nleft=2\r\n"},
        ReadCase{"NoEqualsSign", "[Cmdline]\r\ntop\r\ntop=9\r\nleft=3=4\r\n=5\r\nx = \r\n"},
        ReadCase{"CrOnly", "[Cmdline]\rtop=1\r\rleft=2\r[Other]\rx=3"},
        ReadCase{"LfOnly", "[Cmdline]\ntop=1\n\nleft=2\n[Other]\nx=3"},
        ReadCase{"LfCr", "[Cmdline]\n\rtop=1\n\rleft=2\n\r"},
        ReadCase{"NoFinalLineEnd", "[Cmdline]\r\ntop=1\r\nleft= 7785"},
        ReadCase{"Nul",
                 "[Cmdline]\r\ntop=12\0garbage\r\nleft=12 \0x \r\nfcolor=\"12\0x\"\r\nbc\0olor=5\r\nbcolor=6\r\n"s},
        ReadCase{"Long", "[Cmdline]\r\ntop=" + std::string(127, '1') + "\r\nleft=" + std::string(128, '2') +
                             "\r\nfcolor=\"" + std::string(130, ' ') + "3\"\r\nbcolor=" + std::string(5000, '4') +
                             "\r\nx=5\r\n"},
        ReadCase{"Utf16LittleEndian", Utf16(kLittle, "; \u00e9\r\n[Cmdline]\r\ntop= 5475\r\nleft=\"-120\"\r\n")},
        ReadCase{"Utf16BigEndian", Utf16(kBig, "[Cmdline]\r\nfcolor=255\r\n[Other]\r\nx=1\r\n")},
        ReadCase{"Utf16WithoutMarkIsBytes", Utf16(kLittle, "[Cmdline]\r\ntop=1\r\n").substr(2)}),
    testing_support::CaseName());

struct Write {
  std::string section;
  std::string key;
  std::string value;
};

struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // the file's bytes; nothing: no file
  std::vector<Write> writes;
  bool same_bytes;  // the text holds nothing that the system's rewrite would change
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ProfileWriteOracleTest : public testing::TestWithParam<WriteCase> {
 protected:
  TestFolder folder_;
};

TEST_P(ProfileWriteOracleTest, WritesWhatTheSystemReadsAlike) {
  const WriteCase& c = GetParam();
  const fs::path ours = folder_.path() / "ours.ini";
  const fs::path system = folder_.path() / "system.ini";
  if (c.before) {
    WriteBytes(ours, *c.before);
    WriteBytes(system, *c.before);
  }
  for (const Write& write : c.writes) {
    EXPECT_TRUE(WriteProfileValue(SystemFiles(), TestFolder::Utf8Of(ours), write.section, write.key, write.value));
    EXPECT_TRUE(WritePrivateProfileStringW(Widen(write.section).c_str(), Widen(write.key).c_str(),
                                           Widen(write.value).c_str(), system.c_str()));
  }
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, system.c_str());  // flushes the system's cache
  ExpectSameReads(ours, system);
  if (c.same_bytes) {
    EXPECT_EQ(ReadBytes(ours), ReadBytes(system));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWriteOracleTest,
    testing::Values(
        WriteCase{"Fresh",
                  std::nullopt,
                  {{"Cmdline", "fcolor", "255"},
                   {"Cmdline", "bcolor", "16777215"},
                   {"Cmdline", "top", "5475"},
                   {"Cmdline", "left", "7785"}},
                  true},
        WriteCase{"EmptyFile", "", {{"Cmdline", "top", "1"}, {"Other", "x", "2"}}, true},
        WriteCase{"ReplaceAndAppend",
                  "[Cmdline]\r\ntop=1\r\nleft=2\r\n[Other]\r\nx=1\r\n",
                  {{"Cmdline", "left", "5"}, {"Cmdline", "fcolor", "255"}, {"Other", "bc", "2"}, {"New", "x", "v"}},
                  true},
        WriteCase{"CaseOfNames", "[cmdline]\r\nTOP=1\r\n", {{"Cmdline", "top", "2"}, {"CMDLINE", "Left", "3"}}, true},
        WriteCase{"EmptyValue", "[Cmdline]\r\nfcolor=255\r\nbcolor=0\r\n", {{"Cmdline", "fcolor", ""}}, true},
        WriteCase{"KeyWithoutEqualsSign", "[Cmdline]\r\ntop\r\n", {{"Cmdline", "top", "3"}}, true},
        WriteCase{"Duplicates",
                  "[Cmdline]\r\ntop=1\r\ntop=2\r\n[Cmdline]\r\nleft=1\r\n",
                  {{"Cmdline", "top", "3"}, {"Cmdline", "left", "4"}},
                  true},
        WriteCase{"Comments",
                  "; head\r\n[Cmdline]\r\ntop=1\r\n; note\r\n[Other]\r\nx=1\r\n",
                  {{"Cmdline", "left", "2"}, {"Other", "bc", "3"}},
                  true},
        WriteCase{"NoFinalLineEnd", "[Cmdline]\r\ntop=1", {{"Cmdline", "left", "2"}, {"Other", "x", "1"}}, true},
        WriteCase{"BlankAndLfLines",
                  "[Cmdline]\n top = 1 \n\n[Other]\r\r\nx=1\n",
                  {{"Cmdline", "left", " 7785"}, {"Cmdline", "top", "-120"}, {"Other", "x", ""}},
                  false},
        WriteCase{"CrOnly", "[Cmdline]\rtop=1\r\r[Other]\rx=2", {{"Cmdline", "left", "2"}, {"Other", "x", "3"}}, false},
        WriteCase{"LeadingSpaces", std::nullopt, {{"Cmdline", "top", " 5475"}, {"Cmdline", "left", " 0"}}, false},
        WriteCase{"Utf16LittleEndian",
                  Utf16(kLittle, "[Cmdline]\r\ntop=1\r\n; \u00e9t\u00e9\r\n[Other]\r\nx=1\r\n"),
                  {{"Cmdline", "top", "2"}, {"Cmdline", "left", "3"}, {"New", "x", "4"}},
                  true},
        WriteCase{"Utf16BigEndian",
                  Utf16(kBig, "[Cmdline]\r\nfcolor=255\r\n"),
                  {{"Cmdline", "fcolor", ""}, {"Cmdline", "bcolor", ""}},
                  true}),
    testing_support::CaseName());

TEST(ProfileFreshFileOracleTest, DiffersFromTheSystemsOnlyInTheKeptLeadingSpaces) {
  TestFolder folder;
  const Settings settings(SystemFiles(), [&folder] { return folder.Utf8(); });
  const fs::path system = folder.path() / "system.ini";
  for (const auto& [key, value] :
       {std::pair{"fcolor", "255"}, {"bcolor", "16777215"}, {"top", " 5475"}, {"left", " 7785"}}) {
    settings.WriteSetting(key, value);
    WritePrivateProfileStringW(L"Cmdline", Widen(key).c_str(), Widen(value).c_str(), system.c_str());
  }
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, system.c_str());
  EXPECT_EQ(ReadBytes(fs::path(win32::Widen(settings.SettingsPath()))),
            "[Cmdline]\r\nfcolor=255\r\nbcolor=16777215\r\ntop= 5475\r\nleft= 7785\r\n");
  EXPECT_EQ(ReadBytes(system), "[Cmdline]\r\nfcolor=255\r\nbcolor=16777215\r\ntop=5475\r\nleft=7785\r\n");
}

}  // namespace
}  // namespace quorvast
