#include "platform/fltk/posix_shell.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "command/argument_split.h"
#include "platform/fltk/launch.h"

namespace quorvast::fltk {
namespace {

using namespace std::chrono_literals;

// How long one PATH folder may take before the lookup goes on without it.
constexpr auto kFolderLimit = 3s;
// How often the wait looks whether the lookup has moved on.
constexpr double kWaitStepSeconds = 0.02;

OpenOutcome FailureOf(int error, const char* what = nullptr) {
  std::string reason = what != nullptr ? std::string(what) + ": " : std::string();
  reason += std::strerror(error);
  return {OpenResult::Failed, std::move(reason)};
}

// The keys pressed while a wait handles events, handed to their windows once the run
// that waited is over: what the user types on goes on where it would have gone.
class HeldKeys {
 public:
  // The keys of the one wait in progress: FLTK's event hook takes no data of its own.
  static HeldKeys* holding;

  void Hold(int event, Fl_Window* window) {
    keys_.push_back(
        {event, std::make_unique<Fl_Widget_Tracker>(window), Fl::e_keysym, Fl::e_original_keysym, Fl::e_state,
         std::string(Fl::e_text != nullptr ? Fl::e_text : "", static_cast<std::size_t>(std::max(Fl::e_length, 0)))});
  }

  // From the event loop, after the handler that waited has returned.
  void ReplayLater() {
    if (!keys_.empty()) Fl::add_timeout(0.0, Replay, this);
  }

 private:
  struct Key {
    int event;
    std::unique_ptr<Fl_Widget_Tracker> window;
    int keysym;
    int original_keysym;
    int state;
    std::string text;
  };

  static void Replay(void* data) {
    std::vector<Key> keys;
    keys.swap(static_cast<HeldKeys*>(data)->keys_);
    char* const text_before = Fl::e_text;
    const int length_before = Fl::e_length;
    for (Key& key : keys) {
      if (key.window->deleted()) continue;
      Fl::e_keysym = key.keysym;
      Fl::e_original_keysym = key.original_keysym;
      Fl::e_state = key.state;
      Fl::e_text = key.text.data();
      Fl::e_length = static_cast<int>(key.text.size());
      Fl::handle(key.event, key.window->widget()->as_window());
    }
    Fl::e_text = text_before;
    Fl::e_length = length_before;
  }

  std::vector<Key> keys_;
};

HeldKeys* HeldKeys::holding = nullptr;

// Keys are held for later and the mouse's presses dropped; everything else is
// handled as ever.
int HoldInput(int event, Fl_Window* window) {
  switch (event) {
    case FL_KEYDOWN:
    case FL_KEYUP:
      if (HeldKeys::holding != nullptr && window != nullptr) HeldKeys::holding->Hold(event, window);
      return 1;
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_SHORTCUT:
    case FL_PASTE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE: return 1;
    default: return Fl::handle_(event, window);
  }
}

}  // namespace

OpenOutcome OpenOutcomeOf(int start_error) {
  if (start_error == 0) return {};
  return FailureOf(start_error);
}

void WaitHandlingEvents(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  static HeldKeys held;  // replayed from the event loop, so it outlives the wait
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const Fl_Event_Dispatch before = Fl::event_dispatch();
  HeldKeys* const holding_before = HeldKeys::holding;
  HeldKeys::holding = &held;
  Fl::event_dispatch(HoldInput);
  while (!done() && std::chrono::steady_clock::now() < deadline) Fl::wait(kWaitStepSeconds);
  Fl::event_dispatch(before);
  HeldKeys::holding = holding_before;
  held.ReplayLater();
}

PosixShell::PosixShell() : lookup_(WaitHandlingEvents, kFolderLimit) {}

OpenOutcome PosixShell::Open(const std::string& file, const std::optional<std::string>& parameters) {
  const LaunchTarget target =
      FindLaunchTarget(file, [this](std::string_view name) { return lookup_.Find(name, ProgramSearchPath()); });
  switch (target.kind) {
    case LaunchTarget::Kind::Program: {
      std::vector<std::string> arguments{file};
      if (parameters) {
        for (std::string& argument : SplitArguments(*parameters)) arguments.push_back(std::move(argument));
      }
      return OpenOutcomeOf(StartDetached(target.path, arguments));
    }
    case LaunchTarget::Kind::Document: {
      const auto opener = lookup_.Find("xdg-open", ProgramSearchPath());
      if (!opener) return FailureOf(ENOENT, "xdg-open");
      return OpenOutcomeOf(StartDetached(*opener, {"xdg-open", target.path}));
    }
    case LaunchTarget::Kind::Unreadable: return FailureOf(target.error);
    case LaunchTarget::Kind::Missing: break;
  }
  return {OpenResult::NotFound, {}};
}

}  // namespace quorvast::fltk
