// A test's own connection to an X server, to look at windows as the desktop sees
// them and to act on them as the window manager or another program would.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

struct _XDisplay;

namespace quorvast::testing_support {

// An X window's id; 0 is none.
using WindowId = unsigned long;

// X's modifier masks, for the files that cannot include X11's headers.
inline constexpr unsigned kControlMask = 1u << 2;
inline constexpr unsigned kAltMask = 1u << 3;      // Mod1, Alt on the test servers' keyboard
inline constexpr unsigned kLockMask = 1u << 1;     // Caps Lock
inline constexpr unsigned kNumLockMask = 1u << 4;  // Mod2, Num Lock on the test servers' keyboard
inline constexpr unsigned kMod3Mask = 1u << 5;     // on no key of the test servers' keyboard

// Fails the running test with `message`: for the files that include X11's headers,
// whose macros clash with GoogleTest's.
void ReportFailure(const std::string& message);

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ScreenRect& rect);

class XClient {
 public:
  // Fails the test when the display does not open.
  explicit XClient(const std::string& display);
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  ~XClient();
  // Closes the connection, before the server goes away: Xlib ends a process whose
  // server is gone at its next request. Nothing may be asked of the client after.
  void Close();

  // Polls `condition` until it holds or `patience` has passed.
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience);

  bool HasWindowManager();
  // The X server's time now.
  unsigned long ServerTime();
  // Tells the window manager that the user has just worked in `window`, as a toolkit
  // does at each key press or click (_NET_WM_USER_TIME).
  void NoteUserAction(WindowId window);
  // Sets the server's resource database, as xrdb does.
  void SetResources(const std::string& resources);

  // The viewable windows whose WM_CLASS names `instance`, in no particular order.
  std::vector<WindowId> ViewableWindowsOfClass(const std::string& instance);
  // The viewable children of the root window: frames, or windows where no window
  // manager runs, and menus.
  std::vector<WindowId> ViewableTopLevels();
  // How many popup menus are viewable (top-level windows of the menu type).
  int ViewableMenus();
  // The viewable top-level windows whose first window type is `type`
  // ("_NET_WM_WINDOW_TYPE_COMBO").
  std::vector<WindowId> ViewableTopLevelsOfType(const char* type);
  // True for a window that the window manager leaves alone.
  bool IsOverrideRedirect(WindowId window);
  // The window the window manager says is active; 0 for none.
  WindowId ActiveWindow();
  // The window that has the keyboard focus, as the server has it.
  WindowId KeyboardFocus();
  // The innermost viewable window shown at a point of the screen: what a click there
  // would reach.
  WindowId WindowAt(int x, int y);

  // Where the window's inside lies on the screen.
  ScreenRect Geometry(WindowId window);
  // The frame's left, right, top and bottom widths that the window manager reports.
  std::vector<long> FrameExtents(WindowId window);
  // The top-left corner of a window's frame on the screen: its own where it has none.
  std::pair<int, int> FrameCorner(WindowId window);
  std::vector<std::string> AtomNames(WindowId window, const char* property);
  std::vector<long> Cardinals(WindowId window, const char* property);
  std::string Name(WindowId window);       // _NET_WM_NAME
  std::string IcccmName(WindowId window);  // WM_NAME
  // Minimum and maximum size from WM_NORMAL_HINTS: {min_w, min_h, max_w, max_h}.
  std::vector<int> SizeLimits(WindowId window);
  // The colour shown at a point of the window, as 0xRRGGBB.
  std::uint32_t PixelAt(WindowId window, int x, int y);
  // Every colour shown inside the window's rectangle, as 0xRRGGBB.
  std::vector<std::uint32_t> Pixels(WindowId window);

  // What the window manager does when the user clicks a window's close box.
  void SendCloseRequest(WindowId window);
  // Asks the window manager to make `window` active, as a pager does.
  void Activate(WindowId window);
  // Gives the keyboard focus to a window directly, as a program may where no window
  // manager runs.
  void Focus(WindowId window);
  // A plain top-level window of the test's, mapped at `area` (which a window manager
  // is asked to keep); destroyed with the client.
  WindowId CreateWindow(const ScreenRect& area = {0, 0, 200, 100});

  // From now on notes the keys pressed in `window` (in place of the events that
  // WatchPlacement asks for); the root window gets those of the client's own grabs.
  void WatchKeys(WindowId window);
  // True once the key named as X names it ("F2", "space") has been pressed in
  // `window`, since WatchKeys.
  bool GotKey(WindowId window, const std::string& key_name);
  // Grabs the key on the root window, as a program does that takes it for the whole
  // desktop, with `modifiers` (X masks, such as kAltMask) and no lock on.
  void GrabKey(const std::string& key_name, unsigned modifiers);

  // From now on notes the startup notification messages sent to the root window.
  void WatchStartupMessages();
  // Those noted since WatchStartupMessages, each whole ("remove: ID=...").
  std::vector<std::string> StartupMessages();

  // Moves the key symbol (as X names it, "k") with its shifted symbols to a key of
  // the keyboard that had none, as loading another keymap does: every client hears
  // of the new mapping.
  void MoveKeyToAnotherKeycode(const std::string& key_name);
  // Puts the key on the modifier bits `modifier` (such as kMod3Mask), as xmodmap's
  // "add" does.
  void AddKeyToModifier(const std::string& key_name, unsigned modifier);
  // Locks the modifier bits `modifiers` on, as a lock key does, or unlocks them.
  void LockModifiers(unsigned modifiers, bool locked);

  // From now on notes where the window manager tells `window` that it lies (the
  // notices it sends to every client that watches the window).
  void WatchPlacement(WindowId window);
  // True once such a notice has placed `window` at the point, since WatchPlacement.
  bool WasPlacedAt(WindowId window, int x, int y);

 private:
  unsigned long Intern(const char* name);
  // A client message about `window`: to the window manager through the root window,
  // or to the window itself.
  void SendMessage(WindowId window, const char* message, long first, bool to_window_manager);
  std::vector<unsigned long> Property(WindowId window, const char* property, unsigned long type);

  _XDisplay* display_ = nullptr;
  std::vector<WindowId> created_;
  std::vector<std::pair<WindowId, ScreenRect>> placements_;  // noted since WatchPlacement
  std::vector<std::pair<WindowId, unsigned long>> keys_;     // key symbols noted since WatchKeys
  std::vector<std::string> startup_messages_;                // whole ones, then the one in progress
};

}  // namespace quorvast::testing_support
