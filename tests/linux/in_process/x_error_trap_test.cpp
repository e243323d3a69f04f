// The trap for X errors on a real X server: it takes the errors of its own requests
// only, and leaves those of earlier requests and of other connections to the handler
// set before it.
#include <gtest/gtest.h>
// After GoogleTest: X11's macros would clash with its names.
#include <X11/Xlib.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "fltk/x_error_trap.h"

namespace quorvast::fltk {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using OwnedDisplay = std::unique_ptr<Display, DisplayCloser>;

class XErrorTrapTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ours_, nullptr);
    ASSERT_NE(other_, nullptr);
    before_ = XSetErrorHandler(NoteElsewhere);
    elsewhere().clear();
  }
  void TearDown() override { XSetErrorHandler(before_); }

  // What the handler set before the trap got.
  static std::vector<unsigned char>& elsewhere() {
    static std::vector<unsigned char> codes;
    return codes;
  }

  // Asks for a window that is gone to be shown: BadWindow, once the server answers.
  static void AskForAGoneWindow(Display* display) {
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XMapWindow(display, gone);
    XFlush(display);
  }

  OwnedDisplay ours_{XOpenDisplay(getenv("DISPLAY"))};
  OwnedDisplay other_{XOpenDisplay(getenv("DISPLAY"))};

 private:
  static int NoteElsewhere(Display*, XErrorEvent* error) {
    elsewhere().push_back(error->error_code);
    return 0;
  }
  XErrorHandler before_ = nullptr;
};

TEST_F(XErrorTrapTest, TakesOnlyTheErrorsOfItsOwnRequests) {
  AskForAGoneWindow(ours_.get());  // before the trap
  {
    XErrorTrap trap(ours_.get());
    AskForAGoneWindow(other_.get());  // another connection's
    XSync(other_.get(), False);
    EXPECT_FALSE(trap.Caught(BadWindow));
    EXPECT_EQ(elsewhere(), (std::vector<unsigned char>{BadWindow, BadWindow}));

    AskForAGoneWindow(ours_.get());
    EXPECT_TRUE(trap.Caught(BadWindow));
    EXPECT_FALSE(trap.Caught(BadAccess));
    EXPECT_EQ(elsewhere().size(), 2u);
  }
  AskForAGoneWindow(ours_.get());  // after the trap
  XSync(ours_.get(), False);
  EXPECT_EQ(elsewhere().size(), 3u);
}

TEST_F(XErrorTrapTest, AKeyThatAnotherClientHoldsIsBadAccessOfTheInnermostTrap) {
  const int code = XKeysymToKeycode(ours_.get(), XStringToKeysym("F7"));
  XGrabKey(other_.get(), code, ControlMask, DefaultRootWindow(other_.get()), False, GrabModeAsync, GrabModeAsync);
  XSync(other_.get(), False);
  XErrorTrap outer(ours_.get());
  AskForAGoneWindow(ours_.get());
  {
    XErrorTrap inner(ours_.get());
    XGrabKey(ours_.get(), code, ControlMask, DefaultRootWindow(ours_.get()), False, GrabModeAsync, GrabModeAsync);
    EXPECT_TRUE(inner.Caught(BadAccess));
    EXPECT_FALSE(inner.Caught(BadWindow));
  }
  EXPECT_TRUE(outer.Caught(BadWindow));
  EXPECT_FALSE(outer.Caught(BadAccess));
  EXPECT_TRUE(elsewhere().empty());
}

}  // namespace
}  // namespace quorvast::fltk
