#include "fltk/toolkit.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "fltk/cmdline_window.h"
#include "fltk/display_loss.h"
#include "fltk/history_window.h"
#include "fltk/popup_menu.h"
#include "fltk/screen.h"
#include "fltk/window_icon.h"
#include "fltk/x11_desktop.h"
#include "posix/heap.h"
#include "posix/home_folder.h"

namespace quorvast::fltk {
namespace {

// Every window of the box carries this class, by which the desktop tells them apart.
constexpr char kWindowClass[] = "quorvast";

std::string TakeStartupId() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  std::string taken = id != nullptr ? id : "";
  unsetenv("DESKTOP_STARTUP_ID");
  return taken;
}

int OpenDisplay() {
  fl_open_display();
  Fl_Window::default_xclass(kWindowClass);
  UseWindowIcon();
  return ScreenDpi();
}

// quorvast in the base directory that `variable` names, or in `home_folder` under the
// home folder when it is not set (or not an absolute path).
std::string UserBaseDirectory(const char* variable, std::string_view home_folder) {
  if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/') {
    return std::string(base) + "/quorvast";
  }
  const std::string home = posix::UserHomeFolder();
  if (home.empty()) return {};
  return home + "/" + std::string(home_folder) + "/quorvast";
}

}  // namespace

FltkToolkit::FltkToolkit()
    : startup_id_(TakeStartupId()),
      dpi_(OpenDisplay()),
      catalogue_(posix::LocaleFolderOf(ProgramDirectory())),
      texts_(WithCatalogue(kLinuxTexts, catalogue_)),
      dialogs_(dpi_, texts_.catalogue),
      single_copy_(DisplayString(fl_display)),
      accessibility_(ProgramDirectory()) {}

std::unique_ptr<CmdLineView> FltkToolkit::CreateCmdLine(CmdLineEvents& events) {
  auto box = std::make_unique<FltkCmdLine>(events, dpi_, texts_.catalogue, accessibility_);
  box_ = box.get();
  dialogs_.set_box(box_);
  dialogs_.set_accessibility(&accessibility_);
  box_events_ = &events;
  session_end_ = std::make_unique<SessionEndSignals>([&events] { events.OnSessionEnd(); });
  return box;
}

std::unique_ptr<HistoryView> FltkToolkit::CreateHistory(TwipPoint top_left, HistoryEvents& events) {
  return std::make_unique<FltkHistory>(
      top_left, events, dpi_, Translated(texts_.catalogue, kHistory.caption), [this] { ActivateBox(); },
      accessibility_);
}

std::unique_ptr<PopupMenuView> FltkToolkit::CreateMenuHolder(std::span<const MenuItemDesign> items) {
  if (!box_) return nullptr;
  return std::make_unique<FltkPopupMenu>(items, dpi_, box_, &accessibility_);
}

std::string FltkToolkit::ProgramDirectory() const {
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof program) return {};
  const std::string_view path(program, static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string FltkToolkit::UserSettingsDirectory() const { return UserBaseDirectory("XDG_CONFIG_HOME", ".config"); }

std::string FltkToolkit::UserStateDirectory() const { return UserBaseDirectory("XDG_STATE_HOME", ".local/state"); }

TwipSize FltkToolkit::ScreenSize() const {
  const PixelRect monitor = PrimaryMonitor();
  return {PixelsToTwips(monitor.width, dpi_), PixelsToTwips(monitor.height, dpi_)};
}

bool FltkToolkit::IsOnAnyMonitor(TwipRect area) const {
  const PixelRect pixels{TwipsToPixels(area.left, dpi_), TwipsToPixels(area.top, dpi_), TwipsToPixels(area.width, dpi_),
                         TwipsToPixels(area.height, dpi_)};
  for (const PixelRect& monitor : Monitors()) {
    if (Overlaps(pixels, monitor)) return true;
  }
  return false;
}

bool FltkToolkit::ClaimSingleCopy() {
  return single_copy_.Claim([this](const ActivationRequest& request) {
    ActivateBox(request.user_time);
    if (box_) EndStartupNotification(box_->window(), request.startup_id);
  });
}

bool FltkToolkit::ActivateRunningCopy() {
  // A window manager that guards the focus grants it for the user's latest action:
  // the key press that started this copy, as its startup id tells, or else now.
  unsigned long user_time = TimeOfStartupId(startup_id_);
  if (user_time == 0) user_time = ServerTime();
  return single_copy_.ActivateRunningCopy({user_time, startup_id_});
}

int FltkToolkit::RunEventLoop() {
  if (box_) EndStartupNotification(box_->window(), startup_id_);
  // Only now: before, the box may not stand where start-up puts it yet. The box's
  // position is what FLTK holds of it; its close step asks the display nothing.
  const DisplayLoss display_loss([this] {
    if (box_events_) box_events_->OnSessionEnd();
  });
  return Fl::run();
}

void FltkToolkit::EndProcess() { _exit(0); }

void FltkToolkit::ActivateBox(unsigned long user_time) {
  if (box_) box_->Activate(user_time);
}

}  // namespace quorvast::fltk

namespace quorvast {

std::unique_ptr<Toolkit> CreateToolkit() {
  posix::KeepOneHeapArena();  // before any thread
  return std::make_unique<fltk::FltkToolkit>();
}

}  // namespace quorvast
