/*
 * Shows the box on the test's X display, drives it with real input and reads back what came of it.
 * The constructor prepares the environment and the settings, and SetUp shows the box and waits
 * until it can take keys. The helpers that act on the box then share one pattern: start the
 * action, then pump FLTK's events until its result shows, since input and window manager notices
 * arrive only through that loop. Two watchers hook into FLTK's system events for key releases and
 * placement notices, which the box's own state does not show.
 */
#include "support/box_fixture.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <stdlib.h>

#include "app/startup.h"
#include "platform/files.h"

namespace quorvast::testing_support {
namespace {

std::string Display() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

// The test's folder goes first, so its programs win over installed ones of the same name: "/tmp/p"
// and a PATH of "/bin" give "/tmp/p:/bin".
std::string PathWith(const std::filesystem::path& folder) {
  const char* path = std::getenv("PATH");
  return folder.string() + ":" + (path ? path : "/usr/bin:/bin");
}

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  // Copied before setenv, which may invalidate the pointer from getenv. previous_ stays empty for
  // a variable that was not set, so the destructor can tell that from one set to an empty text.
  if (const char* previous = std::getenv(name)) previous_ = previous;
  setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

KeyReleases::KeyReleases() { Fl::add_system_handler(Note, this); }

KeyReleases::~KeyReleases() { Fl::remove_system_handler(Note); }

int KeyReleases::Note(void* event, void* data) {
  if (static_cast<const XEvent*>(event)->type == KeyRelease) ++static_cast<KeyReleases*>(data)->count_;
  return 0;  // FLTK handles the event as usual
}

// Members are built in the order the header declares them, whatever the order here: the folders,
// then the variables that name them, then the toolkit and the box. Moving a variable below
// toolkit_ would let the toolkit start with the old environment.
BoxTest::BoxTest()
    : settings_file_(program_folder_.path() / "cmdline.ini"),
      records_variable_("QUORVAST_RECORDS", records_.folder().string()),
      path_variable_("PATH", PathWith(programs_.path())),
      data_home_variable_("XDG_DATA_HOME", no_applications_.path().string()),
      data_dirs_variable_("XDG_DATA_DIRS", no_applications_.path().string()),
      settings_(SystemFiles(), [this] { return program_folder_.path().string(); }),
      cmdline_(std::make_unique<CmdLine>(toolkit_.services(), settings_,
                                         [this](const CmdLine& window) { SaveWindowPosition(settings_, window); })),
      x_(Display()),
      input_(Display()) {
  programs_.AddRecorder("recorder");
}

void BoxTest::SetUp() {
  cmdline_->view().Show();
  const Fl_Input& text1 = box().text1();
  // Both are needed: the window manager must have made the window active, and FLTK must have put
  // its focus in the text field.
  ASSERT_TRUE(PumpUntil([&] { return x_.ActiveWindow() == BoxXid() && Fl::focus() == &text1; }))
      << "the box is not active with the focus in it";
}

WindowId BoxTest::XidOf(const Fl_Window& window) { return fl_xid(&window); }

void BoxTest::FinishDrawing() {
  Fl::flush();
  // Waits until the server has handled every request sent so far. False keeps the events already
  // queued, which FLTK still has to read.
  XSync(fl_display, False);
}

int BoxTest::TextHeight(int font, int size) {
  // fl_height measures the current font, so the font has to be set first.
  fl_font(font, size);
  return fl_height();
}

ScreenRect BoxTest::BoxOnScreen() {
  Fl::flush();
  return x_.Geometry(BoxXid());
}

std::uint32_t BoxTest::BackgroundShown() {
  const ScreenRect shown = BoxOnScreen();
  return x_.PixelAt(BoxXid(), shown.width / 2, shown.height / 2);
}

namespace {

// Notes whether the window manager has told a window that it lies at a point.
class ConfigureWatch {
 public:
  ConfigureWatch(WindowId window, int x, int y) : window_(window), x_(x), y_(y) { Fl::add_system_handler(Note, this); }
  ConfigureWatch(const ConfigureWatch&) = delete;
  ConfigureWatch& operator=(const ConfigureWatch&) = delete;
  ~ConfigureWatch() { Fl::remove_system_handler(Note); }
  bool seen() const { return seen_; }

 private:
  static int Note(void* event, void* data) {
    const auto& configure = static_cast<const XEvent*>(event)->xconfigure;
    auto& self = *static_cast<ConfigureWatch*>(data);
    // The window manager's own notice gives the position on the screen.
    if (configure.type == ConfigureNotify && configure.send_event && configure.window == self.window_ &&
        configure.x == self.x_ && configure.y == self.y_) {
      self.seen_ = true;
    }
    return 0;
  }

  WindowId window_;
  int x_;
  int y_;
  bool seen_ = false;
};

}  // namespace

void BoxTest::MoveBoxTo(TwipPoint top_left) {
  // Watching starts before the move, so the notice cannot slip by. At 96 dpi, 1440 twips are one
  // inch and so 96 pixels.
  const ConfigureWatch watch(BoxXid(), TwipsToPixels(top_left.left, dpi()), TwipsToPixels(top_left.top, dpi()));
  box().MoveTo(top_left);
  EXPECT_TRUE(PumpUntil([&] { return watch.seen(); })) << "the window manager never placed the box";
}

// The text is expected after what the box already holds, so the caret must be at the end: with
// "ab" there, typing "c" waits for "abc".
void BoxTest::Type(const std::string& text) {
  const std::string before = box().Text();
  input_.Type(text);
  EXPECT_TRUE(PumpUntil([&] { return box().Text() == before + text; })) << "typed: [" << text << "]";
}

void BoxTest::RunLine(const std::string& text) {
  box().SetText(text);
  // Enter either clears the box, or leaves a blank line in it; a key typed after it
  // shows that the box has dealt with Enter.
  input_.Keys({"Return", "period"});
  EXPECT_TRUE(PumpUntil([&] { return box().Text().ends_with("."); })) << "Enter on [" << text << "]";
  const std::string after = box().Text();
  // Takes the period off again, so that the box holds just what Enter left: "." becomes an empty
  // text, and a blank line stays a blank line.
  box().SetText(after.substr(0, after.size() - 1));
}

std::vector<std::string> BoxTest::HistoryEntries() {
  std::vector<std::string> entries;
  if (const HistoryView* view = cmdline_->history().view()) {
    for (int i = 0; i < view->Count(); ++i) entries.push_back(view->EntryAt(i));
  }
  return entries;
}

}  // namespace quorvast::testing_support
