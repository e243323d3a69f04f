/*
 * Loads the accessibility module once a screen reader is reported, and passes the windows' events
 * on to it. The constructor asks the session bus through a ScreenReaderWatch: with a reader there
 * it loads at once, otherwise FLTK waits on the watch's descriptor and OnBusReadable loads later.
 * Windows made before that are remembered and announced by Load; other events that come without a
 * module are dropped.
 */
#include "fltk/accessibility/accessibility.h"

#include <FL/Fl.H>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "fltk/accessibility/module_entry.h"
#include "fltk/accessibility/screen_reader_watch.h"

namespace quorvast::fltk {
namespace {

// Long enough for a bus that answers at all; a hung one costs the start no more.
constexpr std::chrono::milliseconds kProbeLimit{500};

bool TurnedOff() {
  // Only the exact value "1" turns it off; unset, empty, "0" or "true" do not.
  const char* off = std::getenv("NO_AT_BRIDGE");
  return off && std::strcmp(off, "1") == 0;
}

}  // namespace

Accessibility::Accessibility(std::string program_directory) : program_directory_(std::move(program_directory)) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Returning here leaves no watch, and so nothing that could load the module later in this run.
  if (TurnedOff() || !address || *address == '\0') return;
  watch_ = std::make_unique<ScreenReaderWatch>(address, kProbeLimit);
  if (watch_->screen_reader()) {
    Load();
  } else if (watch_->descriptor() >= 0) {
    // FLTK keeps `this` as the callback's data, so the object must stay at its address while the
    // descriptor is in FLTK's list.
    Fl::add_fd(watch_->descriptor(), FL_READ, OnBusReadable, this);
  } else {
    // With no descriptor to wait on, a reader started later could not be noticed.
    watch_.reset();
  }
}

Accessibility::~Accessibility() {
  StopWatching();
  if (module_) module_->Close();
}

void Accessibility::OnBusReadable(int, void* data) {
  auto* self = static_cast<Accessibility*>(data);
  const bool screen_reader = self->watch_->ReadChanges();
  if (screen_reader) {
    Fl::remove_fd(self->watch_->descriptor());
    self->Load();  // after its descriptor left FLTK's list: Load drops the watch
  } else if (self->watch_->descriptor() < 0) {
    self->StopWatching();
  }
}

void Accessibility::StopWatching() {
  if (!watch_) return;
  // The descriptor is asked of the watch, so this has to come before the reset.
  if (watch_->descriptor() >= 0) Fl::remove_fd(watch_->descriptor());
  watch_.reset();
}

void Accessibility::Load() {
  StopWatching();
  if (module_) return;
  // Never unloaded: the GLib types that it registers cannot be.
  void* library = nullptr;
  // The program's own folder is tried first, then the module folder under it; the first file that
  // loads is taken. The directory is joined to a leading slash, so it needs none at its end.
  for (const char* folder : {"/", "/" QUORVAST_MODULE_FOLDER "/"}) {
    const std::string path = program_directory_ + folder + kAccessibilityModuleFile;
    // RTLD_NOW resolves the module's functions here, so a missing one makes dlopen fail and the
    // next folder is tried, rather than ending the program at a later call.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library) break;
  }
  if (!library) return;
  const auto open = reinterpret_cast<OpenAccessibilityModule>(dlsym(library, kOpenAccessibilityModule));
  module_ = open ? open() : nullptr;
  if (!module_) return;
  // Each window's pointer is set and cleared together with that of its widget, so testing the
  // window covers both.
  if (box_window_) module_->BoxMade(*box_window_, *entry_, entry_name_);
  if (list_window_) module_->ListMade(*list_window_, *list_, list_name_);
  if (history_window_) module_->HistoryMade(*history_window_, *history_list_, history_name_);
}

void Accessibility::BoxMade(const Fl_Window& window, const Fl_Input& entry, std::string_view name) {
  box_window_ = &window;
  entry_ = &entry;
  entry_name_ = name;
  if (module_) module_->BoxMade(window, entry, name);
}

void Accessibility::BoxGone() {
  // Cleared with or without a module, so that a later Load does not announce a window that is
  // gone.
  box_window_ = nullptr;
  entry_ = nullptr;
  if (module_) module_->BoxGone();
}

// Only a loaded module can make this true.
bool Accessibility::BoxKey() { return module_ && module_->BoxKey(); }

void Accessibility::BoxChanged() {
  if (module_) module_->BoxChanged();
}

void Accessibility::ListMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) {
  list_window_ = &window;
  list_ = &list;
  list_name_ = name;
  if (module_) module_->ListMade(window, list, name);
}

void Accessibility::ListGone() {
  list_window_ = nullptr;
  list_ = nullptr;
  if (module_) module_->ListGone();
}

void Accessibility::ListChanged() {
  if (module_) module_->ListChanged();
}

void Accessibility::HistoryMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) {
  history_window_ = &window;
  history_list_ = &list;
  history_name_ = name;
  if (module_) module_->HistoryMade(window, list, name);
}

void Accessibility::HistoryGone() {
  // Load dereferences whatever pointers are still kept, so this call must come before a load that
  // follows the window's end.
  history_window_ = nullptr;
  history_list_ = nullptr;
  if (module_) module_->HistoryGone();
}

void Accessibility::HistoryChanged() {
  if (module_) module_->HistoryChanged();
}

// A menu or a dialog open as the module loads stays unknown to it: each lasts only
// while the user is in it.
void Accessibility::MenuOpened(const std::vector<std::string>& names) {
  if (module_) module_->MenuOpened(names);
}

void Accessibility::MenuHighlighted(int index) {
  if (module_) module_->MenuHighlighted(index);
}

void Accessibility::MenuClosed() {
  if (module_) module_->MenuClosed();
}

void Accessibility::DialogRunning(bool alert) {
  if (module_) module_->DialogRunning(alert);
}

void Accessibility::DialogGone() {
  if (module_) module_->DialogGone();
}

}  // namespace quorvast::fltk
