#include "settings/settings.h"

#include <optional>
#include <system_error>
#include <utility>

#include "settings/private_profile.h"
#include "text/trim.h"

namespace quorvast {
namespace {

// A read gives what a 128-character buffer holds: 127 characters and the closing NUL.
constexpr std::size_t kLongestValue = 127;

}  // namespace

Settings::Settings(std::function<std::string()> program_directory) : program_directory_(std::move(program_directory)) {}

std::filesystem::path Settings::SettingsPath() const {
  const std::string directory = program_directory_();
  return std::filesystem::path(std::u8string(directory.begin(), directory.end())) / kSettingsFileName;
}

SettingValue Settings::ReadSetting(std::string_view key) const {
  std::optional<std::string> value;
  try {
    value = ReadProfileValue(SettingsPath(), kSettingsSection, key);
  } catch (const std::system_error&) {
    // A folder name that is no UTF-8 has no path on Windows: no file, no value.
  }
  if (!value) return {};
  const std::string_view read = std::string_view(*value).substr(0, kLongestValue);
  return {static_cast<std::int16_t>(read.size()), std::string(TrimSpaces(read))};
}

void Settings::WriteSetting(std::string_view key, std::string_view text) const {
  try {
    WriteProfileValue(SettingsPath(), kSettingsSection, key, text);
  } catch (const std::system_error&) {
    // As in ReadSetting; the write is lost like any other failed write.
  }
}

}  // namespace quorvast
