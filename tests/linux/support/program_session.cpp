/*
 * Sets up a private copy of the box program with its own X server, settings, records and PATH, and
 * drives it as a user would. Start builds the environment for a copy, and WaitForBox then finds
 * that copy's window by its process id. The menu and move helpers send real input and wait for
 * what the X server shows before they go on, so the order of pointer, click and keys matters. The
 * focus helpers compare the window at a point, the focus and the active window.
 */
#include "support/program_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ios>
#include <sstream>

namespace quorvast::testing_support {
namespace {

constexpr char kBoxClass[] = "quorvast";  // every window of the box program
constexpr int kMoveItem = 2;              // steps down the box's menu
constexpr int kMoveStartSteps = 40;
// Each step of a move gets a fortieth of kPatience, so a box that never follows costs about one
// kPatience in all.
constexpr auto kMoveStartPatience = kPatience / kMoveStartSteps;
// Pixels from the box's top that lie in its text at any resolution, whatever height a
// window manager gives the box.
constexpr int kTextTop = 8;

}  // namespace

// Members are initialised in the order the class declares them: the server and the folders come
// first, so the display name and the paths exist when the later members use them.
ProgramSession::ProgramSession(const XServerOptions& options)
    : server_(options),
      program_(install_.path() / "quorvast"),
      settings_file_(install_.path() / "cmdline.ini"),
      x_(server_.display()),
      input_(server_.display()) {
  std::filesystem::copy_file(BoxProgram(), program_);
  // The catalogues beside it, as the build has them.
  const std::filesystem::path catalogues = BoxProgram().parent_path() / "locale";
  if (std::filesystem::is_directory(catalogues)) {
    std::filesystem::copy(catalogues, install_.path() / "locale", std::filesystem::copy_options::recursive);
  }
  programs_.AddRecorder("recorder");
}

ChildProcess ProgramSession::Start() { return Start(server_.display()); }

ChildProcess ProgramSession::Start(const std::string& display) { return Start({{"DISPLAY", display}}); }

ChildProcess ProgramSession::Start(const std::map<std::string, std::string>& environment,
                                   const std::filesystem::path& errors) {
  // getenv gives null when PATH is not set, and a std::string cannot be built from null, hence the
  // fallback below.
  const char* path = std::getenv("PATH");
  std::map<std::string, std::string> variables{
      {"DISPLAY", server_.display()},
      {"XDG_RUNTIME_DIR", runtime_.path().string()},
      // No desktop entries: none of this machine's applications in the list.
      {"XDG_DATA_HOME", runtime_.path().string()},
      {"XDG_DATA_DIRS", runtime_.path().string()},
      {"QUORVAST_RECORDS", records_.folder().string()},
      {"PATH", programs_.path().string() + ":" + (path ? path : "/usr/bin:/bin")}};
  // The caller's variables go in last and so replace the defaults; this is how another DISPLAY
  // takes the place of the session's own.
  for (const auto& [name, value] : environment) variables[name] = value;
  if (errors.empty()) return ChildProcess({program_.string()}, variables);
  // The shell becomes the program: the same process, with its standard error in the file.
  return ChildProcess({"sh", "-c", "exec \"$0\" 2>>\"$1\"", program_.string(), errors.string()}, variables);
}

WindowId ProgramSession::WaitForBox(const ChildProcess& copy) {
  WindowId box = 0;
  x_.WaitFor([&] {
    for (const WindowId window : Boxes()) {
      // The boxes of several copies share one class, so the process id is what tells them apart.
      const auto pid = x_.Cardinals(window, "_NET_WM_PID");
      if (!pid.empty() && pid.front() == copy.pid()) box = window;
    }
    return box != 0;
  });
  return box;
}

WindowId ProgramSession::WindowTitled(const std::string& title, WindowId besides) {
  for (const WindowId window : Boxes()) {
    if (window != besides && x_.Name(window) == title) return window;
  }
  return 0;
}

// The assertions leave only this method: a caller goes on after a failed menu, with the failure
// noted.
void ProgramSession::UseMenu(WindowId box, const std::vector<std::string>& keys) {
  const auto [x, y] = InTheText(box);
  input_.MoveTo(x, y);
  input_.Click(3);
  // Keys sent before the menu is up would go to whatever has the focus then.
  ASSERT_TRUE(x_.WaitFor([&] { return x_.ViewableMenus() > 0; })) << "no menu";
  input_.Keys(keys);
  ASSERT_TRUE(x_.WaitFor([&] { return x_.ViewableMenus() == 0; })) << "the menu stays";
}

// `downs` must not be negative. With 2 the keys are Down, Down, Return.
void ProgramSession::PickFromMenu(WindowId box, int downs) {
  std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
  keys.push_back("Return");
  UseMenu(box, keys);
}

void ProgramSession::Settle(WindowId box) { UseMenu(box, {"Escape"}); }

std::pair<int, int> ProgramSession::StartMove(WindowId box) {
  // The box's place is noted before the menu opens, so the first change of x tells that the move
  // has begun.
  const ScreenRect start = x_.Geometry(box);
  auto [x, y] = InTheText(box);
  PickFromMenu(box, kMoveItem);
  // A pixel at a time, until the box follows.
  for (int step = 0; step < kMoveStartSteps; ++step) {
    // The place returned is the last one sent. From x = 100, a box that follows at the third step
    // gives 103, with y unchanged.
    input_.MoveTo(++x, y);
    if (x_.WaitFor([&] { return x_.Geometry(box).x != start.x; }, kMoveStartPatience)) return {x, y};
  }
  ADD_FAILURE() << "the box never followed the pointer";
  return {x, y};
}

std::pair<int, int> ProgramSession::InTheText(WindowId box) {
  const ScreenRect area = x_.Geometry(box);
  // At most the top 16 pixels count: a box 30 high gives 8 below its top, and one only 10 high
  // gives 5, its middle.
  return {area.x + area.width / 2, area.y + std::min(area.height, kTextTop * 2) / 2};
}

std::pair<int, int> ProgramSession::Middle(WindowId window) {
  const ScreenRect area = x_.Geometry(window);
  return {area.x + area.width / 2, area.y + area.height / 2};
}

bool ProgramSession::InFrontWithFocus(WindowId window, const ScreenRect& area) {
  // WindowAt goes down to the deepest child, so a child of `window` at this point would make the
  // answer false.
  const bool in_front = x_.WindowAt(area.x + area.width / 2, area.y + area.height / 2) == window;
  const bool active = !server_.has_window_manager() || x_.ActiveWindow() == window;
  return in_front && active && x_.KeyboardFocus() == window;
}

std::string ProgramSession::FrontReport(WindowId expected, const ScreenRect& area) {
  std::ostringstream report;
  report << std::hex << "expected 0x" << expected << "; in front 0x"
         << x_.WindowAt(area.x + area.width / 2, area.y + area.height / 2) << ", focus 0x" << x_.KeyboardFocus()
         << ", active 0x" << x_.ActiveWindow();
  return report.str();
}

WindowId ProgramSession::Cover(WindowId window) {
  const ScreenRect area = x_.Geometry(window);
  // The cover reaches 10 pixels past each edge: a window of 100x20 at 50,50 gets one of 120x40 at
  // 40,40. Both have the same middle, so `area` serves for the check below.
  const WindowId cover = x_.CreateWindow({area.x - 10, area.y - 10, area.width + 20, area.height + 20});
  x_.WatchKeys(cover);
  if (server_.has_window_manager()) {
    x_.Activate(cover);
  } else {
    x_.Focus(cover);
  }
  EXPECT_TRUE(x_.WaitFor([&] { return InFrontWithFocus(cover, area); })) << FrontReport(cover, area);
  return cover;
}

void ProgramSession::KillServer() {
  // Xlib ends the process when a connection it uses breaks, so the session's own must be closed
  // before the server dies. The client has no display after this.
  x_.Close();
  server_.Kill();
}

void ProgramSession::WriteSettings(const std::string& content) const {
  // The stream lives for this statement alone, so the file is closed, and its old content
  // replaced, before a program can be started.
  std::ofstream(settings_file_, std::ios::binary) << content;
}

std::string ProgramSession::ReadSettings() const {
  std::ifstream file(settings_file_, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace quorvast::testing_support
