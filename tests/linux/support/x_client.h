// A test's own connection to an X server, to look at windows as the desktop sees
// them and to act on them as the window manager or another program would.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/child_process.h"

struct _XDisplay;

namespace quorvast::testing_support {

// An X window's id; 0 is none.
using WindowId = unsigned long;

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

  // Polls `condition` until it holds or kPatience has passed.
  bool WaitFor(const std::function<bool()>& condition);

  bool HasWindowManager();
  // Sets the server's resource database, as xrdb does.
  void SetResources(const std::string& resources);

  // The viewable windows whose WM_CLASS names `instance`, in no particular order.
  std::vector<WindowId> ViewableWindowsOfClass(const std::string& instance);
  // The viewable children of the root window: frames, or windows where no window
  // manager runs, and menus.
  std::vector<WindowId> ViewableTopLevels();
  // The window the window manager says is active; 0 for none.
  WindowId ActiveWindow();

  // Where the window's inside lies on the screen.
  ScreenRect Geometry(WindowId window);
  // The frame's left, right, top and bottom widths that the window manager reports.
  std::vector<long> FrameExtents(WindowId window);
  std::vector<std::string> AtomNames(WindowId window, const char* property);
  std::vector<long> Cardinals(WindowId window, const char* property);
  std::string Name(WindowId window);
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
  // A plain top-level window of the test's, mapped; destroyed with the client.
  WindowId CreateWindow();

 private:
  unsigned long Intern(const char* name);
  // A client message about `window`: to the window manager through the root window,
  // or to the window itself.
  void SendMessage(WindowId window, const char* message, long first, bool to_window_manager);
  std::vector<unsigned long> Property(WindowId window, const char* property, unsigned long type);

  _XDisplay* display_ = nullptr;
  std::vector<WindowId> created_;
};

}  // namespace quorvast::testing_support
