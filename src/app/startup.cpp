#include "app/startup.h"

#include "platform/screen.h"
#include "platform/single_copy.h"
#include "settings/number_text.h"
#include "settings/settings.h"
#include "values/hotkey.h"
#include "windows/cmdline.h"

namespace quorvast {
namespace {

// One axis of the stored position: the stored value when it converts, the centre of
// the screen when none is stored, and `current` when the value does not convert.
float RestoredAxis(const Settings& settings, std::string_view key, float current, float screen, float window) {
  const SettingValue stored = settings.ReadSetting(key);
  if (stored.count == 0) return (screen - window) / 2;
  const auto value = TextToInt32(stored.text);
  return value ? static_cast<float>(*value) : current;
}

void RestoreColour(const Settings& settings, std::string_view key, CmdLine& cmdline, void (CmdLine::*set)(Colour)) {
  const SettingValue stored = settings.ReadSetting(key);
  if (stored.count == 0) return;
  if (const auto colour = TextToColour(stored.text)) (cmdline.*set)(*colour);
}

}  // namespace

bool ClaimOnlyCopy(SingleCopyClaim& copies) {
  if (copies.ClaimSingleCopy()) return true;
  copies.ActivateRunningCopy();
  return false;
}

void RestoreWindow(const Screen& desk, const Settings& settings, CmdLine& cmdline) {
  CmdLineView& box = cmdline.view();
  const TwipSize size = box.Size();
  const TwipSize screen = desk.ScreenSize();
  TwipPoint position = box.Position();
  position.top = RestoredAxis(settings, "top", position.top, screen.height, size.height);
  position.left = RestoredAxis(settings, "left", position.left, screen.width, size.width);
  // A box on no monitor could never be reached again: put it where a first run does.
  if (!desk.IsOnAnyMonitor({position.left, position.top, size.width, size.height})) {
    position = {(screen.width - size.width) / 2, (screen.height - size.height) / 2};
  }
  box.MoveTo(position);
  RestoreColour(settings, "fcolor", cmdline, &CmdLine::SetForeColour);
  RestoreColour(settings, "bcolor", cmdline, &CmdLine::SetBackColour);
  // A key that another program holds is done without, unsaid.
  if (const auto hotkey = HotkeyFromSetting(settings.ReadSetting(kHotkeySetting))) box.ClaimHotkey(*hotkey);
}

void SaveWindowPosition(const Settings& settings, const CmdLine& cmdline) {
  const TwipPoint position = cmdline.view().Position();
  const Settings::HeldPlace both_to_one_file(settings);
  settings.WriteSetting("top", NumberToText(position.top));
  settings.WriteSetting("left", NumberToText(position.left));
}

}  // namespace quorvast
