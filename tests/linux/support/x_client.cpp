/*
 * Looks at and changes the X server's state through a connection of its own, as another program on
 * the screen would. Queries read the server afresh, and requests that change something are
 * followed by XSync, so the server has handled them when the method returns. Key presses,
 * placements and startup messages work in two steps: a Watch method selects the events, and a
 * later question moves those that came into a member list, where they stay for further questions.
 * Watching must therefore begin before the event is caused.
 */
#include "support/x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

namespace quorvast::testing_support {
namespace {

// Errors of requests on windows that have gone meanwhile are noted, not fatal (Xlib's
// own handler would end the test).
int NoteError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "X error %d of request %d\n", error->error_code, error->request_code);
  return 0;
}

struct XFreeDeleter {
  // Lets a unique_ptr hold memory from Xlib, which must be freed with XFree and not with delete.
  void operator()(void* data) const { XFree(data); }
};

}  // namespace

std::ostream& operator<<(std::ostream& os, const ScreenRect& rect) {
  // Prints width and height before the place: 300x20+10+5 lies at 10,5.
  return os << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
}

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  // The handler belongs to the whole process, not to this connection: other Xlib users in the test
  // get it too, and closing this client does not put the old one back.
  XSetErrorHandler(NoteError);
  if (display_ == nullptr) ReportFailure("cannot open display " + display);
}

XClient::~XClient() { Close(); }

void XClient::Close() {
  // Lets the destructor run after an explicit Close.
  if (display_ == nullptr) return;
  for (const WindowId window : created_) XDestroyWindow(display_, window);
  XCloseDisplay(display_);
  display_ = nullptr;
  created_.clear();
}

bool XClient::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // The condition is tried before the clock, so it runs at least once even with no patience.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

unsigned long XClient::Intern(const char* name) { return XInternAtom(display_, name, False); }

// Reads a property of 32-bit items. The limit of 1024 counts such items, so a longer property is
// cut there. A missing property, one of another type and a window that has gone give an empty
// list.
std::vector<unsigned long> XClient::Property(WindowId window, const char* property, unsigned long type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display_, window, Intern(property), 0, 1024, False, type, &actual_type, &format,
                                        &count, &remaining, &data);
  // Owned before the checks, so data of an unwanted format is freed too.
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (status != Success || data == nullptr || format != 32) return {};
  // Xlib hands out items of format 32 as longs, 8 bytes each on a 64-bit system, so a 32-bit type
  // would read them wrongly.
  const auto* items = reinterpret_cast<const unsigned long*>(data);
  return {items, items + count};
}

bool XClient::HasWindowManager() {
  // A window manager that follows the EWMH sets this property on the root window.
  return !Property(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

void XClient::SetResources(const std::string& resources) {
  // Xlib reads this property when a client opens its display, so it must be set before the program
  // under test starts.
  XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(display_, False);
}

// Walks the whole window tree, since a window manager may put a window inside a frame and it is
// then no child of the root. The result follows the walk, not the stacking order.
std::vector<WindowId> XClient::ViewableWindowsOfClass(const std::string& instance) {
  std::vector<WindowId> found;
  std::vector<WindowId> pending{DefaultRootWindow(display_)};
  while (!pending.empty()) {
    const WindowId window = pending.back();
    pending.pop_back();
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) != 0) {
      // The instance name is compared, not the class name that comes with it.
      const bool match = hint.res_name != nullptr && instance == hint.res_name;
      XFree(hint.res_name);
      XFree(hint.res_class);
      XWindowAttributes attributes{};
      // IsViewable needs the window and its ancestors to be mapped; a mapped window in a hidden
      // frame does not count.
      if (match && XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable) {
        found.push_back(window);
      }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that went away during the walk fails here, and its branch is left out.
    if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
      pending.insert(pending.end(), children, children + count);
      XFree(children);
    }
  }
  return found;
}

std::vector<WindowId> XClient::ViewableTopLevels() {
  std::vector<WindowId> viewable;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // The server lists children from the bottom of the stack to the top, and the result keeps that
  // order.
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return viewable;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) != 0 && attributes.map_state == IsViewable) {
      viewable.push_back(children[i]);
    }
  }
  XFree(children);
  return viewable;
}

int XClient::ViewableMenus() { return static_cast<int>(ViewableTopLevelsOfType("_NET_WM_WINDOW_TYPE_MENU").size()); }

std::vector<WindowId> XClient::ViewableTopLevelsOfType(const char* type) {
  std::vector<WindowId> found;
  const unsigned long wanted = Intern(type);
  for (const WindowId window : ViewableTopLevels()) {
    const auto types = Property(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    // A window lists its types by preference, so only the first is compared.
    if (!types.empty() && types.front() == wanted) found.push_back(window);
  }
  return found;
}

bool XClient::IsOverrideRedirect(WindowId window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.override_redirect != 0;
}

WindowId XClient::ActiveWindow() {
  const auto active = Property(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? 0 : active.front();
}

WindowId XClient::KeyboardFocus() {
  Window focus = None;
  int revert_to = 0;
  // Besides a window, the answer can be None (0) or PointerRoot (1), which match no window of a
  // test.
  XGetInputFocus(display_, &focus, &revert_to);
  return focus;
}

WindowId XClient::WindowAt(int x, int y) {
  const Window root = DefaultRootWindow(display_);
  // Down the tree: at each level, the topmost mapped child that holds the point.
  for (Window found = root;;) {
    int local_x = 0;
    int local_y = 0;
    Window child = None;
    // Translating from the root into `found` also tells which child holds the point. A failure
    // means that `found` has just gone; its id is returned all the same.
    if (XTranslateCoordinates(display_, root, found, x, y, &local_x, &local_y, &child) == 0 || child == None) {
      return found;
    }
    found = child;
  }
}

ScreenRect XClient::Geometry(WindowId window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes give a place relative to the parent, which may be a frame. Translating the
  // window's own corner gives the place on the screen: at 2,24 in a frame at 100,50 without
  // borders it is 102,74.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<long> XClient::FrameExtents(WindowId window) {
  const auto extents = Property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  return {extents.begin(), extents.end()};
}

std::pair<int, int> XClient::FrameCorner(WindowId window) {
  const auto extents = FrameExtents(window);  // left, right, top, bottom
  if (extents.size() == 4) {
    const ScreenRect inside = Geometry(window);
    // With extents 2, 2, 24, 2 and the inside at 102,74, the corner is 100,50.
    return {inside.x - static_cast<int>(extents[0]), inside.y - static_cast<int>(extents[2])};
  }
  // A window manager that tells no extents (i3): the window it framed the window in,
  // the root's child that holds it.
  Window outermost = window;
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, outermost, &root, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    // A parent equal to the root ends the climb; a parent of 0 means that the window was the root
    // itself.
    if (parent == 0 || parent == root) break;
    outermost = parent;
  }
  const ScreenRect frame = Geometry(outermost);
  return {frame.x, frame.y};
}

std::vector<std::string> XClient::AtomNames(WindowId window, const char* property) {
  std::vector<std::string> names;
  for (const unsigned long atom : Property(window, property, XA_ATOM)) {
    const std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(display_, atom));
    // An atom without a name gives an empty string, so places in the list still match the
    // property.
    names.emplace_back(name ? name.get() : "");
  }
  return names;
}

std::vector<long> XClient::Cardinals(WindowId window, const char* property) {
  // The type is left open, so properties stored under a type other than CARDINAL are read as well.
  const auto items = Property(window, property, AnyPropertyType);
  return {items.begin(), items.end()};
}

std::string XClient::Name(WindowId window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The limit of 1024 is in units of four bytes, so up to 4096 bytes of the title are read.
  XGetWindowProperty(display_, window, Intern("_NET_WM_NAME"), 0, 1024, False, Intern("UTF8_STRING"), &type, &format,
                     &count, &remaining, &data);
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  return data ? std::string(reinterpret_cast<const char*>(data), count) : std::string();
}

// Reads the older WM_NAME property, where Name reads _NET_WM_NAME; a program may set the two
// differently.
std::string XClient::IcccmName(WindowId window) {
  char* name = nullptr;
  if (XFetchName(display_, window, &name) == 0 || name == nullptr) return {};
  std::string copy(name);
  XFree(name);
  return copy;
}

std::vector<int> XClient::SizeLimits(WindowId window) {
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display_, window, &hints, &supplied) == 0) return {};
  return {hints.min_width, hints.min_height, hints.max_width, hints.max_height};
}

std::uint32_t XClient::PixelAt(WindowId window, int x, int y) {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // Real pixels are cut to 24 bits below, so this value cannot be mistaken for a colour.
  if (image == nullptr) return 0xFFFFFFFF;
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

std::vector<std::uint32_t> XClient::Pixels(WindowId window) {
  const ScreenRect area = Geometry(window);
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<std::uint32_t> pixels;
  // Row by row from the top: pixel x, y lies at y * width + x, so 5,2 in a window 300 wide is item
  // 605.
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
  }
  XDestroyImage(image);
  return pixels;
}

void XClient::SendMessage(WindowId window, const char* message, long first, bool to_window_manager) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(message);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = CurrentTime;
  if (to_window_manager) {
    // Requests to a window manager go to the root with these masks, which it has selected there.
    // The message still names the window it is about.
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    // With an empty mask the server gives the event to the client that created the window.
    XSendEvent(display_, window, False, NoEventMask, &event);
  }
  XSync(display_, False);
}

void XClient::SendCloseRequest(WindowId window) {
  // This asks the program to close its window, so the window may still be there when the call
  // returns.
  SendMessage(window, "WM_PROTOCOLS", static_cast<long>(Intern("WM_DELETE_WINDOW")), false);
}

// In the EWMH, 2 marks a request from a pager, made for the user, which window managers are
// readier to grant than one from an ordinary application.
void XClient::Activate(WindowId window) { SendMessage(window, "_NET_ACTIVE_WINDOW", 2, true); }

void XClient::Focus(WindowId window) {
  // The server refuses the focus to a window that is not viewable; such an error reaches
  // NoteError.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

WindowId XClient::CreateWindow(const ScreenRect& area) {
  const WindowId window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.width),
                          static_cast<unsigned>(area.height), 0, 0, 0);
  XSizeHints hints{};
  // These flags say that the user chose place and size, which asks a window manager not to pick
  // its own.
  hints.flags = USPosition | USSize;
  hints.x = area.x;
  hints.y = area.y;
  hints.width = area.width;
  hints.height = area.height;
  XSetWMNormalHints(display_, window, &hints);
  // The hints must be set by now, since a window manager reads them when the window is mapped. It
  // may also map the window later than this call returns, so callers wait for it to show.
  XMapWindow(display_, window);
  XSync(display_, False);
  created_.push_back(window);
  return window;
}

void XClient::WatchKeys(WindowId window) {
  // XSelectInput replaces what this client had selected on the window: after WatchPlacement on the
  // same window, this would end the watch for placements.
  XSelectInput(display_, window, KeyPressMask);
  XSync(display_, False);
}

bool XClient::GotKey(WindowId window, const std::string& key_name) {
  XSync(display_, False);
  XEvent event{};
  // Taking an event removes it from Xlib's queue, so every press is kept, not just the wanted one.
  // A later question about another key still finds it.
  while (XCheckTypedWindowEvent(display_, window, KeyPress, &event) != 0) {
    // Index 0 is the symbol without Shift: Shift and the A key are noted as "a", and asking for
    // "A" does not match.
    keys_.emplace_back(window, XLookupKeysym(&event.xkey, 0));
  }
  const KeySym wanted = XStringToKeysym(key_name.c_str());
  for (const auto& [pressed_in, symbol] : keys_) {
    if (pressed_in == window && symbol == wanted) return true;
  }
  return false;
}

void XClient::GrabKey(const std::string& key_name, unsigned modifiers) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(key_name.c_str()));
  // The grab holds for exactly these modifiers, so the same key with Num Lock on as well is not
  // caught.
  XGrabKey(display_, code, modifiers, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
  XSync(display_, False);
}

unsigned long XClient::ServerTime() {
  const Window clock = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  // Selected before the change below; otherwise its event would not come and XWindowEvent would
  // wait for ever.
  XSelectInput(display_, clock, PropertyChangeMask);
  const unsigned char nothing = 0;
  // Appending nothing leaves the property's content alone, yet the server still sends a notice
  // with its current time.
  XChangeProperty(display_, clock, XA_WM_NAME, XA_STRING, 8, PropModeAppend, &nothing, 0);
  XEvent event{};
  XWindowEvent(display_, clock, PropertyChangeMask, &event);
  XDestroyWindow(display_, clock);
  XSync(display_, False);
  return event.xproperty.time;
}

void XClient::NoteUserAction(WindowId window) {
  const unsigned long now = ServerTime();
  XChangeProperty(display_, window, Intern("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&now), 1);
  XSync(display_, False);
}

void XClient::WatchStartupMessages() {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, DefaultRootWindow(display_), &attributes);
  // The root's earlier selection is kept by adding to it. Startup messages are broadcast to
  // clients that selected property changes on the root.
  XSelectInput(display_, DefaultRootWindow(display_), attributes.your_event_mask | PropertyChangeMask);
  XSync(display_, False);
}

// Joins messages sent in pieces of 20 bytes with a zero byte at the end: a text of 45 characters
// takes 46 bytes and so three pieces. One whose end has not come stays in the member list for the
// next call.
std::vector<std::string> XClient::StartupMessages() {
  XSync(display_, False);
  const Atom begin = Intern("_NET_STARTUP_INFO_BEGIN");
  const Atom more = Intern("_NET_STARTUP_INFO");
  XEvent event{};
  while (XCheckTypedEvent(display_, ClientMessage, &event) != 0) {
    const XClientMessageEvent& message = event.xclient;
    // Client messages of other kinds are dropped here, since the check has already taken them from
    // the queue.
    if (message.format != 8 || (message.message_type != begin && message.message_type != more)) continue;
    // A later piece without a beginning starts an entry too, so back() below has something to add
    // to.
    if (message.message_type == begin || startup_messages_.empty()) startup_messages_.emplace_back();
    startup_messages_.back().append(message.data.b, sizeof(message.data.b));
  }
  std::vector<std::string> whole;
  for (const std::string& message : startup_messages_) {
    const auto end = message.find('\0');
    if (end != std::string::npos) whole.push_back(message.substr(0, end));
  }
  return whole;
}

void XClient::MoveKeyToAnotherKeycode(const std::string& key_name) {
  const KeyCode from = XKeysymToKeycode(display_, XStringToKeysym(key_name.c_str()));
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display_, &first, &last);
  int per_key = 0;
  const std::unique_ptr<KeySym, XFreeDeleter> map(
      XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per_key));
  // The table is flat, with per_key symbols for each code: with first 8 and per_key 7, code 10
  // starts at item 14.
  const auto symbols_of = [&](int code) { return map.get() + (code - first) * per_key; };
  // From the top: the low codes without symbols are the ones keyboards send least.
  int to = last;
  while (to > first && (to == from || std::any_of(symbols_of(to), symbols_of(to) + per_key,
                                                  [](KeySym symbol) { return symbol != NoSymbol; }))) {
    --to;
  }
  // The search stops at `first` without testing it, so ending there means that no free code was
  // found. A `from` of 0 means that no key has the symbol.
  if (from == 0 || to == first) return ReportFailure("no key for " + key_name + " or none free");
  std::vector<KeySym> moved(symbols_of(from), symbols_of(from) + per_key);
  std::vector<KeySym> none(static_cast<std::size_t>(per_key), NoSymbol);
  // The new code gets the symbols before the old one loses them, so the symbol is on a key
  // throughout.
  XChangeKeyboardMapping(display_, to, per_key, moved.data(), 1);
  XChangeKeyboardMapping(display_, from, per_key, none.data(), 1);
  XSync(display_, False);
}

void XClient::AddKeyToModifier(const std::string& key_name, unsigned modifier) {
  // `modifier` is a mask with one bit set, while the map wants that bit's number: 4 (ControlMask)
  // is shifted down to 1 in two steps and gives index 2.
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(key_name.c_str()));
  int index = 0;
  while ((modifier >> index) > 1) ++index;
  XModifierKeymap* map = XGetModifierMapping(display_);
  // Xlib may free the old map and return a larger one, so the old pointer must not be used again.
  map = XInsertModifiermapEntry(map, code, index);
  if (XSetModifierMapping(display_, map) != MappingSuccess) ReportFailure("the modifiers did not change");
  XFreeModifiermap(map);
  XSync(display_, False);
}

void XClient::LockModifiers(unsigned modifiers, bool locked) {
  // The first mask says which locks to touch and the second how to set them, so other locks stay
  // as they are. A lock outlasts this call until it is set back.
  XkbLockModifiers(display_, XkbUseCoreKbd, modifiers, locked ? modifiers : 0);
  XSync(display_, False);
}

void XClient::WatchPlacement(WindowId window) {
  // This replaces an earlier selection on the window, that of WatchKeys included.
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
}

bool XClient::WasPlacedAt(WindowId window, int x, int y) {
  XSync(display_, False);
  XEvent event{};
  while (XCheckTypedWindowEvent(display_, window, ConfigureNotify, &event) != 0) {
    const XConfigureEvent& configure = event.xconfigure;
    // Only the window manager's own notices give the place on the screen.
    if (configure.send_event)
      placements_.push_back({window, {configure.x, configure.y, configure.width, configure.height}});
  }
  for (const auto& [placed, area] : placements_) {
    // Earlier places count as well: the answer stays true after the window has moved on.
    if (placed == window && area.x == x && area.y == y) return true;
  }
  return false;
}

}  // namespace quorvast::testing_support
