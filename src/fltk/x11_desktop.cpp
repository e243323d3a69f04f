#include "fltk/x11_desktop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "fltk/x_error_trap.h"

namespace quorvast::fltk {
namespace {

// _NET_WM_MOVERESIZE_MOVE, and the source indications of EWMH requests.
constexpr long kMoveResizeMove = 8;
constexpr long kFromApplication = 1;
constexpr long kFromPager = 2;
constexpr long kAddState = 1;

// The Motif hints that window managers read for functions and decorations.
constexpr long kMotifFunctionsAndDecorations = 1 | 2;
constexpr long kMotifMove = 4;
constexpr long kMotifClose = 32;
constexpr long kMotifBorderTitleMenu = 2 | 8 | 16;

// How often and how long to look for the window manager's frame.
constexpr double kFrameCheckInterval = 0.01;
constexpr int kFrameChecks = 300;

Atom Intern(const char* name) { return XInternAtom(fl_display, name, False); }

Window RootOfScreen() { return RootWindow(fl_display, fl_screen); }

struct XFreeDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};

// The 32-bit items of a property of `type`; empty when it is missing or of another type.
std::vector<unsigned long> ReadProperty(Window window, Atom property, Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(fl_display, window, property, 0, 1024, False, type, &actual_type,
                                        &actual_format, &count, &remaining, &data);
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (status != Success || actual_type != type || actual_format != 32 || data == nullptr) return {};
  const auto* items = reinterpret_cast<const unsigned long*>(data);
  return {items, items + count};
}

void WriteProperty(Window window, Atom property, Atom type, const std::vector<unsigned long>& items) {
  XChangeProperty(fl_display, window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
}

// A client message about `window` to the window manager, through the root window.
void SendToWindowManager(Window window, const char* message, std::array<long, 5> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(message);
  event.xclient.format = 32;
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  XSendEvent(fl_display, RootOfScreen(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(fl_display);
}

Window XidOf(const Fl_Window& window) { return fl_xid(&window); }  // 0 while not shown

}  // namespace

std::string XSettingsBytes() {
  const std::string selection = "_XSETTINGS_S" + std::to_string(fl_screen);
  const Window manager = XGetSelectionOwner(fl_display, Intern(selection.c_str()));
  if (manager == None) return {};
  // The manager may end meanwhile: its window is then gone, which is no error of the box's.
  XErrorTrap trap(fl_display);
  const Atom settings = Intern("_XSETTINGS_SETTINGS");
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  constexpr long kMostLongs = 64 * 1024;
  const int status = XGetWindowProperty(fl_display, manager, settings, 0, kMostLongs, False, settings, &actual_type,
                                        &actual_format, &count, &remaining, &data);
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (status != Success || actual_type != settings || actual_format != 8 || data == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(data), count);
}

PointerState QueryPointer() {
  Window root = 0;
  Window child = 0;
  int root_x = 0;
  int root_y = 0;
  int window_x = 0;
  int window_y = 0;
  unsigned int mask = 0;
  XQueryPointer(fl_display, RootOfScreen(), &root, &child, &root_x, &root_y, &window_x, &window_y, &mask);
  PointerState state{root_x, root_y, 0};
  constexpr std::array<unsigned int, 5> kButtonMasks{Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
  for (std::size_t i = 0; i < kButtonMasks.size(); ++i) {
    if ((mask & kButtonMasks[i]) != 0) {
      state.held_button = static_cast<int>(i) + 1;
      break;
    }
  }
  return state;
}

bool WindowManagerSupports(const char* atom_name) {
  // A window manager that has gone leaves its check window's id behind: FLTK's
  // handler would print the error of reading it.
  const XErrorTrap ignored(fl_display);
  const Atom check = Intern("_NET_SUPPORTING_WM_CHECK");
  const auto manager = ReadProperty(RootOfScreen(), check, XA_WINDOW);
  if (manager.empty()) return false;
  // A window manager that has gone leaves the root's property behind, not its window.
  const auto confirmed = ReadProperty(manager.front(), check, XA_WINDOW);
  if (confirmed.empty() || confirmed.front() != manager.front()) return false;
  const auto supported = ReadProperty(RootOfScreen(), Intern("_NET_SUPPORTED"), XA_ATOM);
  return std::find(supported.begin(), supported.end(), Intern(atom_name)) != supported.end();
}

void AddWindowStates(const Fl_Window& window, std::initializer_list<const char*> states) {
  const Window xid = XidOf(window);
  if (xid == 0) return;
  const Atom property = Intern("_NET_WM_STATE");
  std::vector<unsigned long> atoms = ReadProperty(xid, property, XA_ATOM);
  for (const char* state : states) {
    const Atom atom = Intern(state);
    if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) atoms.push_back(atom);
  }
  WriteProperty(xid, property, XA_ATOM, atoms);
  for (const char* state : states) {
    SendToWindowManager(xid, "_NET_WM_STATE", {kAddState, static_cast<long>(Intern(state)), 0, kFromApplication, 0});
  }
}

void SetWindowType(const Fl_Window& window, const char* type) {
  const Window xid = XidOf(window);
  if (xid == 0) return;
  WriteProperty(xid, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, {Intern(type)});
}

void AllowOnlyMoveAndClose(const Fl_Window& window) {
  const Window xid = XidOf(window);
  if (xid == 0) return;
  const Atom hints = Intern("_MOTIF_WM_HINTS");
  WriteProperty(xid, hints, hints,
                {kMotifFunctionsAndDecorations, kMotifMove | kMotifClose, kMotifBorderTitleMenu, 0, 0});
}

void KeepItsPlaceAndSize(const Fl_Window& window) {
  const Window xid = XidOf(window);
  if (xid == 0) return;
  // Asked after the map: a window manager takes the map request on first.
  XMoveResizeWindow(fl_display, xid, window.x(), window.y(), static_cast<unsigned>(window.w()),
                    static_cast<unsigned>(window.h()));
}

void SetTransientFor(const Fl_Window& window, const Fl_Window& owner) {
  const Window xid = XidOf(window);
  const Window owner_xid = XidOf(owner);
  if (xid == 0 || owner_xid == 0) return;
  XSetTransientForHint(fl_display, xid, owner_xid);
}

void ActivateWindow(const Fl_Window& window, unsigned long user_time) {
  const Window xid = XidOf(window);
  if (xid == 0) return;
  if (WindowManagerSupports("_NET_ACTIVE_WINDOW")) {
    if (user_time != 0) {
      SendToWindowManager(xid, "_NET_ACTIVE_WINDOW", {kFromApplication, static_cast<long>(user_time), 0, 0, 0});
    } else {
      SendToWindowManager(xid, "_NET_ACTIVE_WINDOW", {kFromPager, CurrentTime, 0, 0, 0});
    }
    return;
  }
  // The window may not be viewable yet: FLTK's handler would print the error.
  const XErrorTrap ignored(fl_display);
  XRaiseWindow(fl_display, xid);
  XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
}

unsigned long ServerTime() {
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const Window clock =
      XCreateWindow(fl_display, RootOfScreen(), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attributes);
  const unsigned char nothing = 0;
  XChangeProperty(fl_display, clock, Intern("_QUORVAST_TIME"), XA_STRING, 8, PropModeAppend, &nothing, 0);
  XEvent event{};
  XWindowEvent(fl_display, clock, PropertyChangeMask, &event);  // the server's answer to the change
  XDestroyWindow(fl_display, clock);
  XFlush(fl_display);
  return event.xproperty.time;
}

void EndStartupNotification(const Fl_Window& window, const std::string& startup_id) {
  const Window xid = XidOf(window);
  if (xid == 0 || startup_id.empty()) return;
  std::string message = "remove: ID=";
  for (const char c : startup_id) {
    if (c == ' ' || c == '"' || c == '\\') message += '\\';
    message += c;
  }
  // With its ending nul, in pieces of 20 bytes: the first marks the beginning.
  message += '\0';
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.format = 8;
  constexpr std::size_t kPiece = sizeof(event.xclient.data.b);
  for (std::size_t at = 0; at < message.size(); at += kPiece) {
    event.xclient.message_type = Intern(at == 0 ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO");
    std::fill(std::begin(event.xclient.data.b), std::end(event.xclient.data.b), '\0');
    message.copy(event.xclient.data.b, kPiece, at);
    XSendEvent(fl_display, RootOfScreen(), False, PropertyChangeMask, &event);
  }
  XFlush(fl_display);
}

FrameAnchor::~FrameAnchor() { Stop(); }

void FrameAnchor::Start(Fl_Window& window, int x, int y) {
  Stop();
  if (XidOf(window) == 0 || !WindowManagerSupports("_NET_FRAME_EXTENTS")) return;
  window_ = &window;
  x_ = x;
  y_ = y;
  checks_left_ = kFrameChecks;
  placed_left_ = -1;
  placed_top_ = -1;
  Fl::add_timeout(kFrameCheckInterval, Check, this);
}

void FrameAnchor::Stop() {
  Fl::remove_timeout(Check, this);
  window_ = nullptr;
}

void FrameAnchor::Check(void* data) {
  auto& self = *static_cast<FrameAnchor*>(data);
  const Window xid = self.window_ ? XidOf(*self.window_) : 0;
  if (xid == 0) return self.Stop();
  // Left, right, top and bottom widths of the frame.
  const auto extents = ReadProperty(xid, Intern("_NET_FRAME_EXTENTS"), XA_CARDINAL);
  if (extents.size() == 4) {
    const int left = static_cast<int>(extents[0]);
    const int top = static_cast<int>(extents[2]);
    if (left != self.placed_left_ || top != self.placed_top_) {
      // FLTK asks for static gravity: the position it gives is that of the inside.
      self.window_->position(self.x_ + left, self.y_ + top);
      self.placed_left_ = left;
      self.placed_top_ = top;
    }
  }
  if (--self.checks_left_ <= 0) return self.Stop();
  Fl::repeat_timeout(kFrameCheckInterval, Check, data);
}

bool StartWindowManagerMove(const Fl_Window& window) {
  const Window xid = XidOf(window);
  if (xid == 0 || !WindowManagerSupports("_NET_WM_MOVERESIZE")) return false;
  const PointerState pointer = QueryPointer();
  // The window manager must be able to take the pointer.
  XUngrabPointer(fl_display, CurrentTime);
  SendToWindowManager(xid, "_NET_WM_MOVERESIZE",
                      {pointer.root_x, pointer.root_y, kMoveResizeMove, pointer.held_button, kFromApplication});
  return true;
}

}  // namespace quorvast::fltk
