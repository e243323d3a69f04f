/*
 * Publishes one string setting by the XSETTINGS protocol. The constructor lays out the property's
 * bytes by hand, puts them on a small window that is never mapped, and then takes the screen's
 * settings selection. That order lets a client that finds the owner find the settings too. The
 * connection stays open as long as the object lives.
 */
#include "support/settings_manager.h"

#include <X11/Xlib.h>

namespace quorvast::testing_support {
namespace {

void AppendPadded(std::string& bytes, const std::string& text) {
  bytes += text;
  // Fills up to a multiple of four: a text of 5 bytes gets 3 zeros. The outer remainder makes it
  // 0, not 4, for a text of 8.
  bytes.append((4 - text.size() % 4) % 4, '\0');
}

void AppendCard32(std::string& bytes, std::size_t value) {  // least significant byte first
  // 258 becomes the bytes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// A null name makes Xlib read DISPLAY, which must name the test's server by now. When it cannot be
// opened, nothing is published and running() is false.
SettingsManager::SettingsManager(const std::string& name, const std::string& value) : display_(XOpenDisplay(nullptr)) {
  auto* display = static_cast<Display*>(display_);
  if (display == nullptr) return;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  std::string bytes(4, '\0');       // least significant byte first
  AppendCard32(bytes, 1);           // the serial
  AppendCard32(bytes, 1);           // one setting
  bytes += std::string("\1\0", 2);  // a string
  // The name's length has two bytes, low one first, and does not include the padding.
  bytes += static_cast<char>(name.size() & 0xFF);
  bytes += static_cast<char>(name.size() >> 8);
  AppendPadded(bytes, name);
  AppendCard32(bytes, 0);  // its last change's serial
  AppendCard32(bytes, value.size());
  AppendPadded(bytes, value);
  const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  XChangeProperty(display, window, settings, settings, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  XSetSelectionOwner(display, XInternAtom(display, selection.c_str(), False), window, CurrentTime);
  XSync(display, False);
}

SettingsManager::~SettingsManager() {
  // Closing the connection makes the server destroy the window and give up the selection.
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace quorvast::testing_support
