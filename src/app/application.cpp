#include "app/application.h"

#include "app/startup.h"
#include "platform/toolkit.h"
#include "settings/settings.h"
#include "windows/cmdline.h"

namespace quorvast {

int RunApplication(Toolkit& toolkit, const Files& files) {
  if (!ClaimOnlyCopy(toolkit)) return 0;
  Settings settings(
      files, [&toolkit] { return toolkit.ProgramDirectory(); }, [&toolkit] { return toolkit.UserSettingsDirectory(); });
  CmdLine cmdline(toolkit, settings, [&settings](const CmdLine& window) { SaveWindowPosition(settings, window); });
  RestoreWindow(toolkit, settings, cmdline);
  cmdline.view().Show();
  return toolkit.RunEventLoop();
}

}  // namespace quorvast
