// The toolkit on Windows, straight on the Win32 API.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/toolkit.h"
#include "win32/app_window.h"
#include "win32/completion_sources.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/handles.h"
#include "win32/shell.h"
#include "win32/user_language.h"

namespace quorvast::win32 {

class CmdLineWindow;

class Win32Toolkit : public Toolkit {
 public:
  // The DPI functions that newer systems have are looked up as `dpi_lookup` says.
  explicit Win32Toolkit(DpiLookup dpi_lookup = DpiLookup::All);
  ~Win32Toolkit() override;

  std::unique_ptr<CmdLineView> CreateCmdLine(CmdLineEvents& events) override;
  std::unique_ptr<HistoryView> CreateHistory(TwipPoint top_left, HistoryEvents& events) override;
  std::unique_ptr<PopupMenuView> CreateMenuHolder(std::span<const MenuItemDesign> items) override;
  Dialogs& dialogs() override { return dialogs_; }
  Shell& shell() override { return shell_; }
  CompletionSources& completion_sources() override { return completion_sources_; }
  // In the user's display language (user_language.h).
  const EditionTexts& edition_texts() const override { return texts_; }
  std::string ProgramDirectory() const override;
  // Quorvast in the user's roaming application data folder (%APPDATA%).
  std::string UserSettingsDirectory() const override;
  // The settings' folder: Windows keeps no such things apart.
  std::string UserStateDirectory() const override { return UserSettingsDirectory(); }
  TwipSize ScreenSize() const override;
  bool IsOnAnyMonitor(TwipRect area) const override;
  bool ClaimSingleCopy() override;
  bool ActivateRunningCopy() override;
  int RunEventLoop() override;
  void EndProcess() override;

  HWND app_window() const { return app_ ? app_->hwnd_ : nullptr; }
  const DpiSupport& dpi_support() const { return dpi_support_; }

 private:
  HWND AppWindowHandle();

  DpiSupport dpi_support_;
  UserLanguageCatalogue catalogue_;
  EditionTexts texts_{WithCatalogue(kWindowsTexts, catalogue_)};
  WindowClass app_class_;
  WindowClass cmdline_class_;
  WindowClass history_class_;
  WindowClass listings_class_;
  std::unique_ptr<AppWindow> app_;
  CmdLineWindow* box_ = nullptr;  // the box made, which everything else acts for
  SystemDialogs dialogs_;
  WindowsShell shell_;
  Win32CompletionSources completion_sources_;
  UniqueHandle single_copy_;
};

}  // namespace quorvast::win32
