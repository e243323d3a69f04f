#include "app/application.h"

#include <optional>

#include "app/startup.h"
#include "platform/toolkit.h"
#include "settings/settings.h"
#include "windows/cmdline.h"

namespace quorvast {

BoxServices ServicesOf(Toolkit& toolkit) {
  return {.boxes = toolkit,
          .histories = toolkit,
          .menus = toolkit,
          .dialogs = toolkit.dialogs(),
          .shell = toolkit.shell(),
          .completion_sources = toolkit.completion_sources(),
          .texts = toolkit.edition_texts(),
          .folders = toolkit,
          .process_end = toolkit};
}

int RunApplication(Toolkit& toolkit, const Files& files) {
  if (!ClaimOnlyCopy(toolkit)) return 0;
  Settings settings(
      files, [&toolkit] { return toolkit.ProgramDirectory(); }, [&toolkit] { return toolkit.UserSettingsDirectory(); });
  // The start reads six settings and the kept lines beside them: their place is decided
  // once, not for each (each decision makes and removes a file beside the program).
  std::optional<Settings::HeldPlace> start(std::in_place, settings);
  CmdLine cmdline(ServicesOf(toolkit), settings,
                  [&settings](const CmdLine& window) { SaveWindowPosition(settings, window); });
  RestoreWindow(toolkit, settings, cmdline);
  start.reset();
  cmdline.view().Show();
  return toolkit.RunEventLoop();
}

}  // namespace quorvast
