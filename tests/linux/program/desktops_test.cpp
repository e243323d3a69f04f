// The box under the window managers of Debian's desktops, each alone on a server of
// its own as a desktop session starts it: the completion list never takes the focus,
// keys typed fast all reach the box in their order, and the box, its History window
// and its messages keep their places and sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "support/program_session.h"
#include "values/design.h"

namespace quorvast::testing_support {
namespace {

constexpr int kDpi = 96;
// Steps down the menu.
constexpr int kHistoryItem = 1;
constexpr int kTextColourItem = 3;
constexpr int kAboutItem = 6;
constexpr int kFastTypistDelayMs = 12;
// Where the settings put the box: away from the screen's middle, where a window
// manager would place a window of its own choosing.
constexpr int kBoxLeft = 150;
constexpr int kBoxTop = 120;

// The key with which a manager tiles the active window to the screen's left half, where
// it has one by default (i3 tiles every window that it does not float).
const char* TileLeftKey(const std::string& manager) {
  if (manager == "metacity" || manager == "mutter" || manager == "kwin") return "super+Left";
  if (manager == "xfwm4") return "super+KP_Left";
  return nullptr;
}

// The windows that `xprop -spy` saw made active on the root window, in their order.
class ActiveWindowSpy {
 public:
  explicit ActiveWindowSpy(const std::string& display)
      : log_(folder_.path() / "active"),
        spy_({"sh", "-c", "exec xprop -spy -root _NET_ACTIVE_WINDOW >\"$0\"", log_.string()}, {{"DISPLAY", display}}) {}

  std::vector<WindowId> Seen() const {
    std::vector<WindowId> seen;
    std::ifstream log(log_);
    static const std::regex kWindow("# (0x[0-9a-f]+)");
    for (std::string line; std::getline(log, line);) {
      std::smatch match;
      if (std::regex_search(line, match, kWindow)) seen.push_back(std::stoul(match[1].str(), nullptr, 16));
    }
    return seen;
  }

 private:
  TempFolder folder_;
  std::filesystem::path log_;
  ChildProcess spy_;
};

class OnEveryDesktop : public testing::TestWithParam<std::string> {
 protected:
  OnEveryDesktop() : session_(XServerOptions{true, kDpi, "", false, GetParam()}) {}

  XClient& x() { return session_.x(); }

  // With the keyboard, and the active window where the window manager has it.
  bool HasFocus(WindowId window) {
    return x().KeyboardFocus() == window && (x().IsOverrideRedirect(window) || x().ActiveWindow() == window);
  }
  // Once the box's menu has been open, KWin names no window active until another
  // window takes the focus (its answer to the menu's grab of the keyboard): the
  // keyboard's focus is what counts then.
  bool HasKeys(WindowId window) { return x().KeyboardFocus() == window; }

  std::string Report(WindowId window) { return session_.FrontReport(window); }

  // The completion list's window, once one is viewable; 0 when none is.
  WindowId WaitForList() {
    WindowId list = 0;
    x().WaitFor([&] {
      const auto lists = session_.Lists();
      list = lists.empty() ? 0 : lists.front();
      return list != 0;
    });
    return list;
  }

  // The box, started from settings that place it, once it has the focus.
  WindowId StartBox() {
    session_.WriteSettings("[Cmdline]\r\nleft=" + std::to_string(kBoxLeft * 15) +
                           "\r\ntop=" + std::to_string(kBoxTop * 15) + "\r\n");
    box_program_.emplace(session_.Start());
    const WindowId box = session_.WaitForBox(*box_program_);
    EXPECT_NE(box, 0u);
    EXPECT_TRUE(x().WaitFor([&] { return HasFocus(box); })) << Report(box);
    return box;
  }

  ProgramSession session_;
  std::optional<ChildProcess> box_program_;
};

TEST_P(OnEveryDesktop, TheBoxKeepsItsShapeTheFocusAndEveryKey) {
  const WindowId box = StartBox();
  ASSERT_NE(box, 0u);

  // Its place and size (i3 gives a window that it floats at least 75x50 when it takes
  // it on), and its name.
  ScreenRect designed{kBoxLeft, kBoxTop, TwipsToPixels(kCmdLine.window.width, kDpi),
                      TwipsToPixels(kCmdLine.window.height, kDpi)};
  EXPECT_TRUE(x().WaitFor([&] { return x().Geometry(box) == designed; }))
      << x().Geometry(box) << " in place of " << designed;
  EXPECT_EQ(x().Name(box), kApplicationTitle);
  EXPECT_EQ(x().IcccmName(box), kApplicationTitle);

  // The list opens under the box, left to itself, while the box keeps the focus and
  // every key of a fast typist.
  {
    const ActiveWindowSpy spy(session_.server().display());
    ASSERT_TRUE(x().WaitFor([&] { return !spy.Seen().empty(); }));
    const std::vector<WindowId> active_before = spy.Seen();
    if (!x().IsOverrideRedirect(box)) {
      EXPECT_EQ(active_before, std::vector<WindowId>{box});
    }
    session_.input().Type("/etc/pas", kFastTypistDelayMs);
    const WindowId list = WaitForList();
    ASSERT_NE(list, 0u) << "no list for /etc/pas";
    EXPECT_TRUE(x().IsOverrideRedirect(list));
    const ScreenRect at = x().Geometry(list);
    EXPECT_EQ(at.x, x().Geometry(box).x);
    EXPECT_EQ(at.y, x().Geometry(box).y + x().Geometry(box).height);
    session_.input().Keys({"Escape"});
    EXPECT_TRUE(x().WaitFor([&] { return session_.Lists().empty(); })) << "the list stays";
    EXPECT_TRUE(HasFocus(box)) << Report(box);
    EXPECT_EQ(spy.Seen(), active_before) << "another window was made active meanwhile";
  }
  // The keys typed in front of the text, with the list opening and closing again.
  session_.input().Keys({"Home"});
  session_.input().Type("recorder ", kFastTypistDelayMs);
  session_.input().Keys({"End", "Escape", "Return"});
  ASSERT_TRUE(session_.records().WaitForCount(1));
  EXPECT_EQ(session_.records().Read().at(0).argv, (std::vector<std::string>{"recorder", "/etc/pas"}));
  // A whole line and its Enter, typed at once.
  session_.input().Type("recorder one two", kFastTypistDelayMs);
  session_.input().Keys({"Return"});
  ASSERT_TRUE(session_.records().WaitForCount(2));
  EXPECT_EQ(session_.records().Read().at(1).argv, (std::vector<std::string>{"recorder", "one", "two"}));

  // The list closes when another program takes the focus; a second start brings the
  // box back from it.
  session_.input().Type("/etc/pas", kFastTypistDelayMs);
  ASSERT_NE(WaitForList(), 0u) << "no list for /etc/pas";
  const WindowId other = x().CreateWindow({600, 500, 300, 200});
  x().Activate(other);
  ASSERT_TRUE(x().WaitFor([&] { return HasFocus(other); })) << Report(other);
  EXPECT_TRUE(x().WaitFor([&] { return session_.Lists().empty(); })) << "the list stays without the focus";
  ChildProcess second = session_.Start();
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_TRUE(x().WaitFor([&] { return HasFocus(box); })) << Report(box);
  session_.input().Keys({"ctrl+a", "BackSpace"});

  // Move.
  const ScreenRect before = x().Geometry(box);
  const auto [pointer_x, pointer_y] = session_.StartMove(box);
  const ScreenRect following = x().Geometry(box);
  session_.input().MoveTo(pointer_x + 60, pointer_y + 40);
  EXPECT_TRUE(x().WaitFor([&] {
    const ScreenRect now = x().Geometry(box);
    return now.x == following.x + 60 && now.y == following.y + 40;
  })) << x().Geometry(box);
  session_.input().Click(1);
  const ScreenRect moved = x().Geometry(box);
  EXPECT_EQ(moved.width, before.width);
  EXPECT_EQ(moved.height, before.height);
  EXPECT_TRUE(x().WaitFor([&] { return HasKeys(box); })) << Report(box);

  // The History window, made with the first line run: its frame at the box's top-left
  // of that moment, its inside at its designed size.
  session_.PickFromMenu(box, kHistoryItem);
  WindowId history = 0;
  ASSERT_TRUE(x().WaitFor([&] { return (history = session_.WindowTitled(std::string(kHistory.caption))) != 0; }));
  const ScreenRect history_designed{0, 0, TwipsToPixels(kHistory.client.width, kDpi),
                                    TwipsToPixels(kHistory.client.height, kDpi)};
  EXPECT_TRUE(x().WaitFor([&] {
    const ScreenRect at = x().Geometry(history);
    return at.width == history_designed.width && at.height == history_designed.height &&
           x().FrameCorner(history) == std::make_pair(kBoxLeft, kBoxTop);
  })) << x().Geometry(history)
      << ", its frame from " << x().FrameCorner(history).first << "," << x().FrameCorner(history).second;
  session_.input().Keys({"Escape"});
  ASSERT_TRUE(x().WaitFor([&] { return session_.WindowTitled(std::string(kHistory.caption)) == 0; }));
  EXPECT_TRUE(x().WaitFor([&] { return HasKeys(box); })) << Report(box);

  // A message: not tiled, not grown over the screen, and closed by its key.
  session_.input().Type("nosuchprog", kFastTypistDelayMs);
  session_.input().Keys({"Return"});
  WindowId message = 0;
  ASSERT_TRUE(x().WaitFor([&] { return (message = session_.WindowTitled(std::string(kApplicationTitle), box)) != 0; }));
  EXPECT_TRUE(x().WaitFor([&] { return HasFocus(message); })) << Report(message);
  const ScreenRect message_at = x().Geometry(message);
  EXPECT_LT(message_at.width, 640) << message_at;
  EXPECT_LT(message_at.height, 300) << message_at;
  session_.input().Keys({"Return"});
  EXPECT_TRUE(x().WaitFor([&] { return session_.WindowTitled(std::string(kApplicationTitle), box) == 0; }));
  EXPECT_TRUE(x().WaitFor([&] { return HasFocus(box); })) << Report(box);

  // The colour dialog and About, from the menu: they float at their own sizes too.
  const struct {
    int item;
    std::string title;
  } kDialogs[] = {{kTextColourItem, "Color"}, {kAboutItem, std::string(kApplicationTitle)}};
  for (const auto& dialog : kDialogs) {
    SCOPED_TRACE(dialog.title);
    session_.PickFromMenu(box, dialog.item);
    WindowId shown = 0;
    ASSERT_TRUE(x().WaitFor([&] { return (shown = session_.WindowTitled(dialog.title, box)) != 0; }));
    const ScreenRect at = x().Geometry(shown);
    EXPECT_LT(at.width, 640) << at;
    EXPECT_LT(at.height, 300) << at;
    x().SendCloseRequest(shown);
    EXPECT_TRUE(x().WaitFor([&] { return session_.WindowTitled(dialog.title, box) == 0; }));
    EXPECT_TRUE(x().WaitFor([&] { return HasKeys(box); })) << Report(box);
  }

  // The manager's key that tiles a window leaves the box as it is; the same key then
  // tiles a window that may be resized, once the manager has had the box's.
  if (const char* tile_left = TileLeftKey(GetParam())) {
    const ScreenRect kept = x().Geometry(box);
    session_.input().Keys({tile_left});
    const ScreenRect resizable_at{600, 500, 300, 200};
    const WindowId resizable = x().CreateWindow(resizable_at);
    x().Activate(resizable);
    ASSERT_TRUE(x().WaitFor([&] { return HasFocus(resizable); })) << Report(resizable);
    session_.input().Keys({tile_left});
    EXPECT_TRUE(x().WaitFor([&] { return x().Geometry(resizable).x < resizable_at.x; }))
        << "the key tiles no window: " << x().Geometry(resizable);
    EXPECT_EQ(x().Geometry(box), kept);
    x().Activate(box);
    ASSERT_TRUE(x().WaitFor([&] { return HasKeys(box); })) << Report(box);
  }

  session_.input().Type("exit", kFastTypistDelayMs);
  session_.input().Keys({"Return"});
  EXPECT_EQ(box_program_->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, OnEveryDesktop, testing::ValuesIn(WindowManagerNames()),
                         [](const testing::TestParamInfo<std::string>& manager) { return manager.param; });

}  // namespace
}  // namespace quorvast::testing_support
