// What the box asks of the window manager, through the EWMH conventions, on FLTK's
// display. Every function here does nothing for a window that is not shown.
#pragma once

#include <initializer_list>
#include <string>

class Fl_Window;

namespace quorvast::fltk {

// The pointer on the screen, and whether a button is held down.
struct PointerState {
  int root_x = 0;
  int root_y = 0;
  int held_button = 0;  // 1 to 5, or 0 when none is held
};
PointerState QueryPointer();

// The settings that the screen's XSETTINGS manager gives (its _XSETTINGS_SETTINGS
// property, as it holds it); empty when no manager runs.
std::string XSettingsBytes();

// True when a window manager runs and says that it understands `atom_name`
// (_NET_SUPPORTED on the root window).
bool WindowManagerSupports(const char* atom_name);

// Adds the states (such as "_NET_WM_STATE_SKIP_TASKBAR") to a window just shown,
// both as the property the window manager reads when it takes the window on and as
// a request to a window manager that already has it.
void AddWindowStates(const Fl_Window& window, std::initializer_list<const char*> states);

// Gives a window just shown its type (such as "_NET_WM_WINDOW_TYPE_UTILITY").
void SetWindowType(const Fl_Window& window, const char* type);

// Leaves a window just shown only the window manager's move and close functions,
// with a title bar and a border: no minimise, maximise or resize.
void AllowOnlyMoveAndClose(const Fl_Window& window);

// Puts the top-left corner of a shown window's frame, not of its inside, at a
// point, as Windows places a window with a caption: once the window manager has
// told the frame's size, the window moves by it, and again should the manager change
// the frame within a few seconds (metacity may frame a window as a normal one before
// it reads its type). Gives up after those seconds without an answer (no window
// manager: no frame). Stops with its owner.
class FrameAnchor {
 public:
  FrameAnchor() = default;
  FrameAnchor(const FrameAnchor&) = delete;
  FrameAnchor& operator=(const FrameAnchor&) = delete;
  ~FrameAnchor();

  void Start(Fl_Window& window, int x, int y);

 private:
  static void Check(void* data);
  void Stop();

  Fl_Window* window_ = nullptr;
  int x_ = 0;
  int y_ = 0;
  int checks_left_ = 0;
  // The frame's left and top widths that the window was last placed by.
  int placed_left_ = -1;
  int placed_top_ = -1;
};

// Asks for a shown window to be at its position and size once the window manager has
// taken it on: FLTK moves a window that would lie partly off the screen when it
// creates it, and i3 raises a window that it floats to its floating minimum size
// (75x50 unless its user says otherwise) whatever the window's fixed size, but grants
// a request that comes after. A window manager may still keep it on the screen.
void KeepItsPlaceAndSize(const Fl_Window& window);

// Keeps `window` above `owner` and tells the window manager that they belong together.
void SetTransientFor(const Fl_Window& window, const Fl_Window& owner);

// Raises the window and gives it the keyboard focus: through the window manager
// when one runs, else directly. With the X server time of the user's action that
// asked for it (`user_time`), the request is the program's own with that time, which
// a window manager that guards the focus grants; with 0 it is a pager's, which the
// others grant.
void ActivateWindow(const Fl_Window& window, unsigned long user_time = 0);

// The X server's time now, as a change of a property of a window made for it tells.
unsigned long ServerTime();

// Tells the desktop that the program started with the startup id `startup_id` has
// come up (a "remove" message of the startup notification, from `window`, which is
// shown): the busy pointer and the task list's entry for the start then go. Nothing
// for an empty id.
void EndStartupNotification(const Fl_Window& window, const std::string& startup_id);

// Hands a move of the window with the pointer to the window manager, as if its
// caption were dragged: it follows the pointer until a click (or, when a button is
// held, until that button is released). False, with nothing done, when no window
// manager understands the request.
bool StartWindowManagerMove(const Fl_Window& window);

}  // namespace quorvast::fltk
