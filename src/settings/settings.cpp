/*
 * Decides which cmdline.ini to use and passes each read or write on to the private-profile
 * functions. A Place carries the file together with an origin, the fallback that those functions
 * read while the file is missing. SettingsPlace returns the held place if there is one and
 * otherwise decides anew, so reads and writes follow the same choice.
 */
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

Settings::Place Settings::SettingsPlace() const { return held_place_ ? *held_place_ : DecidePlace(); }

Settings::Place Settings::DecidePlace() const {
  std::string program = program_directory_();
  std::string beside = files_.PathIn(program, kSettingsFileName);
  // The user's folder is asked for only when the file beside the program will not do.
  if (!user_directory_ || files_.IsUsersOwnPlace(beside)) return {std::move(program), std::move(beside), false, {}};
  std::string user = user_directory_();
  if (user.empty()) return {std::move(program), std::move(beside), false, {}};
  std::string users_file = files_.PathIn(user, kSettingsFileName);
  // A link that another user planted there is not followed even for a read.
  if (files_.IsForeignLink(beside)) beside.clear();
  // With `beside` cleared the origin is empty, so ReadProfileFile has no copy to fall back on.
  return {std::move(user), std::move(users_file), true, std::move(beside)};
}

std::string Settings::SettingsPath() const { return SettingsPlace().file; }

Settings::HeldPlace::HeldPlace(const Settings& settings) : settings_(settings), holds_(!settings.held_place_) {
  if (holds_) settings_.held_place_ = settings_.DecidePlace();
}

Settings::HeldPlace::~HeldPlace() {
  // Only the instance that set the place clears it, so an inner one ending first leaves it held.
  if (holds_) settings_.held_place_.reset();
}

SettingValue Settings::ReadSetting(std::string_view key) const {
  const Place place = SettingsPlace();
  const std::optional<std::string> value = ReadProfileValue(files_, place.file, kSettingsSection, key, place.origin);
  if (!value) return {};
  // Cut before trimming, so the count includes outer spaces: a stored "\" 5 \"" gives count 3 and
  // text "5".
  const std::string_view read = std::string_view(*value).substr(0, kLongestValue);
  return {static_cast<std::int16_t>(read.size()), std::string(TrimSpaces(read)), true};
}

void Settings::WriteSetting(std::string_view key, std::string_view text) const {
  const Place place = SettingsPlace();
  if (place.users && !files_.MakeFolders(place.folder)) return;
  WriteProfileValue(files_, place.file, kSettingsSection, key, text, place.origin);
}

}  // namespace quorvast
