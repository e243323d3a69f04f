#include "settings/settings.h"

#include <optional>
#include <utility>

#include "platform/files.h"
#include "settings/private_profile.h"
#include "text/trim.h"

namespace quorvast {
namespace {

// A read gives what a 128-character buffer holds: 127 characters and the closing NUL.
constexpr std::size_t kLongestValue = 127;

}  // namespace

Settings::Settings(const Files& files, std::function<std::string()> program_directory,
                   std::function<std::string()> user_directory)
    : files_(files), program_directory_(std::move(program_directory)), user_directory_(std::move(user_directory)) {}

Settings::Place Settings::SettingsPlace() const {
  std::string program = program_directory_();
  if (!user_directory_ || files_.FolderTakesNewFile(program)) return {std::move(program), false};
  std::string user = user_directory_();
  if (user.empty()) return {std::move(program), false};
  return {std::move(user), true};
}

std::string Settings::SettingsPath() const { return files_.PathIn(SettingsPlace().folder, kSettingsFileName); }

SettingValue Settings::ReadSetting(std::string_view key) const {
  const std::optional<std::string> value = ReadProfileValue(files_, SettingsPath(), kSettingsSection, key);
  if (!value) return {};
  const std::string_view read = std::string_view(*value).substr(0, kLongestValue);
  return {static_cast<std::int16_t>(read.size()), std::string(TrimSpaces(read)), true};
}

void Settings::WriteSetting(std::string_view key, std::string_view text) const {
  const Place place = SettingsPlace();
  if (place.users && !files_.MakeFolders(place.folder)) return;
  WriteProfileValue(files_, files_.PathIn(place.folder, kSettingsFileName), kSettingsSection, key, text);
}

}  // namespace quorvast
