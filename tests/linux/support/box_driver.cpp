// The shared behaviour tests' box on the real FLTK windows, over BoxTest.
#include "shared/box_driver.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Select_Browser.H>
#include <FL/Fl_Window.H>
#include <signal.h>

#include "fltk/history_window.h"
#include "fltk/match_list_window.h"
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

// BoxTest's box, outside a test of its own.
class FltkBoxDriver final : public BoxTest, public BoxDriver {
 public:
  // Nothing runs this object as a gtest test, so SetUp is called by hand. A failed assertion in
  // SetUp leaves only SetUp itself: the failure is recorded and Start still returns.
  void Start() { SetUp(); }

  // The accessors name BoxTest explicitly because a plain call would find this class's own
  // override and recurse without end.
  CmdLine& cmdline() override { return BoxTest::cmdline(); }
  Settings& settings() override { return BoxTest::settings(); }
  const EditionTexts& edition_texts() override { return BoxTest::toolkit().real().edition_texts(); }
  const Screen& screen() override { return BoxTest::toolkit().real(); }
  const CompletionRules& completion_rules() override { return BoxTest::toolkit().real().completion_sources().rules(); }
  std::filesystem::path settings_file() const override { return BoxTest::settings_file(); }
  int dpi() override { return BoxTest::dpi(); }

  // Has to come before AnswerColours and ChooserInitialColours, which use dialogs_ without a
  // check. The hook notes the box's text while a message is open, so box_texts_ grows in step with
  // the messages.
  void ScriptDialogs() override {
    ScriptedDialogs& dialogs = BoxTest::toolkit().ScriptDialogs();
    dialogs.while_message_open = [this] { box_texts_.push_back(box().Text()); };
    dialogs_ = &dialogs;
  }
  std::vector<ShownMessage> Messages() const override {
    std::vector<ShownMessage> shown;
    if (dialogs_ == nullptr) return shown;
    // Message i belongs with box text i. The at() throws if a message was recorded without its
    // text, rather than pairing it with the wrong one.
    for (std::size_t i = 0; i < dialogs_->messages.size(); ++i) {
      shown.push_back({dialogs_->messages[i], box_texts_.at(i)});
    }
    return shown;
  }
  void AnswerColours(std::vector<std::optional<Colour>> answers) override {
    dialogs_->chooser_answers.assign(answers.begin(), answers.end());
  }
  std::vector<Colour> ChooserInitialColours() const override { return dialogs_->chooser_openings; }
  int EndRequests() const override { return test_toolkit_->end_requests; }
  void WhenEnding(std::function<void()> note) override { BoxTest::toolkit().while_ending = std::move(note); }

  void RunLine(std::string_view text) override { BoxTest::RunLine(std::string(text)); }
  void Type(std::string_view text) override { BoxTest::Type(std::string(text)); }
  void PressKeys(const std::vector<std::string>& keys) override {
    // Counting starts before the keys are sent, so that no release is missed. For {"Down",
    // "Return"} the wait ends at the second release, when both presses have been dealt with.
    const KeyReleases releases;
    input().Keys(keys);
    EXPECT_TRUE(PumpUntil([&] { return releases.count() >= static_cast<int>(keys.size()); }));
  }
  std::vector<std::string> ListEntries() override {
    std::vector<std::string> entries;
    const fltk::FltkMatchList& list = box().match_list();
    if (!list.shown()) return entries;
    for (int line = 1; line <= list.list().size(); ++line) entries.emplace_back(list.list().text(line));
    return entries;
  }
  int ListSelection() override { return box().match_list().list().value() - 1; }
  std::filesystem::path ScratchFolder() const override { return programs().path(); }
  std::string TypedFolder(const std::filesystem::path& folder) const override { return folder.string() + "/"; }
  void MoveBoxTo(TwipPoint top_left) override { BoxTest::MoveBoxTo(top_left); }
  void Close(WayOfClosing way) override {
    // Taken before the closing starts, so that an end request from earlier in the test does not
    // satisfy the wait below.
    const int before = EndRequests();
    switch (way) {
      case WayOfClosing::CloseRequest: x().SendCloseRequest(BoxXid()); break;
      // Raised in this thread, which the box's signal handling blocks it in.
      case WayOfClosing::SessionEnd: raise(SIGTERM); break;
      case WayOfClosing::ExitWord: BoxTest::RunLine("exit"); break;
      case WayOfClosing::ExitCommand: PickExit(); break;
    }
    EXPECT_TRUE(PumpUntil([&] { return EndRequests() > before; })) << "the box did not close";
  }
  bool PumpUntil(const std::function<bool()>& condition) override { return testing_support::PumpUntil(condition); }

  ScreenPoint BoxCorner() override {
    const ScreenRect shown = BoxOnScreen();
    return {shown.x, shown.y};
  }
  // The window manager may name the box active a moment before the keyboard focus
  // reaches it; keys typed in between are lost.
  bool BoxIsActive() override { return x().ActiveWindow() == BoxXid() && x().KeyboardFocus() == BoxXid(); }
  bool BoxIsEnabled() override { return box().IsTextEnabled(); }

  bool HistoryIsShown() override { return HistoryXid() != 0 && history().window().visible(); }
  ScreenPoint HistoryCorner() override {
    const auto [left, top] = x().FrameCorner(HistoryXid());
    return {left, top};
  }
  bool HistoryIsActive() override { return x().ActiveWindow() == HistoryXid() && x().KeyboardFocus() == HistoryXid(); }
  void ClickEntry(int index) override {
    const ScreenPoint entry = EntryOnScreen(index);
    input().MoveTo(entry.x, entry.y);
    input().Click(1);
    EXPECT_TRUE(PumpUntil([&] { return history().SelectedIndex() == index; })) << history().SelectedIndex();
  }
  // Returns without waiting, so the double click may still be on its way: the caller pumps for the
  // outcome it expects.
  void DoubleClickEntry(int index) override {
    const ScreenPoint entry = EntryOnScreen(index);
    input().MoveTo(entry.x, entry.y);
    input().DoubleClick(1);
  }
  void PressHistoryKeys(const std::vector<std::string>& keys) override { PressKeys(keys); }
  void CloseHistoryWindow() override {
    x().SendCloseRequest(HistoryXid());
    // Waits for the core to drop its view, not just for the window to vanish, since history()
    // reaches the window through that view.
    EXPECT_TRUE(PumpUntil([&] { return BoxTest::cmdline().history().view() == nullptr; }));
  }

  std::string RecorderCommand() const override { return "recorder"; }
  // Leaves out argv[0] and joins the rest of the first record with single spaces. Both
  // {"recorder", "a", "b c"} and {"recorder", "a", "b", "c"} give "a b c", so the bounds between
  // arguments do not show.
  std::optional<std::string> RecordedParameters() override {
    if (!records().WaitForCount(1)) return std::nullopt;
    const std::vector<std::string> argv = records().Read().front().argv;
    std::string parameters;
    for (std::size_t i = 1; i < argv.size(); ++i) parameters += (i > 1 ? " " : "") + argv[i];
    return parameters;
  }

 private:
  // Pure virtual in testing::Test, so it must be defined before an object of this class can be
  // made.
  void TestBody() override {}

  // Opens the menu with a right click on the box and picks Exit, its last item, with
  // the keys once the menu shows.
  void PickExit() {
    // The open menu runs a nested event loop inside PumpUntil, which cannot check its condition
    // until that loop ends. The script's timeout still fires in there, so the step must be in
    // place before the click.
    LoopScript script;
    script.Then(
        "the menu shows", [] { return Fl::grab() != nullptr; },
        [this] {
          std::vector<std::string> keys(kDownsToExit, "Down");
          keys.push_back("Return");
          input().Keys(keys);
        });
    const ScreenRect shown = BoxOnScreen();
    input().MoveTo(shown.x + shown.width / 2, shown.y + shown.height / 2);
    input().Click(3);
    EXPECT_TRUE(PumpUntil([&] { return script.Done(); })) << "the menu did not show";
  }
  // An item added to the menu ahead of Exit needs one more here, or Return picks the wrong item.
  static constexpr std::size_t kDownsToExit = 7;  // from no item, past the six before it

  fltk::FltkHistory& history() { return dynamic_cast<fltk::FltkHistory&>(*BoxTest::cmdline().history().view()); }
  WindowId HistoryXid() { return XidOf(history().window()); }
  // Where on the screen the middle of entry `index` lies.
  ScreenPoint EntryOnScreen(int index) {
    const Fl_Hold_Browser& list = history().list1();
    const int line = TextHeight(list.textfont(), list.textsize());
    const ScreenRect window = x().Geometry(HistoryXid());
    // The first row starts below the top edge of the list's frame, whose thickness box_dy gives.
    const int top = list.y() + Fl::box_dy(list.box());
    return {window.x + list.x() + list.w() / 2, window.y + top + line * index + line / 2};
  }

  // Kept because EndRequests is const and the toolkit() accessor is not. It points into the base
  // class, so it lives as long as the driver.
  const TestToolkit* test_toolkit_ = &BoxTest::toolkit();
  // Null until ScriptDialogs is called; Messages then reports no messages.
  ScriptedDialogs* dialogs_ = nullptr;
  std::vector<std::string> box_texts_;
};

}  // namespace

// The driver comes back with its box already shown, as Start pumps events until the box is active
// or the wait runs out.
std::unique_ptr<BoxDriver> StartBox() {
  auto driver = std::make_unique<FltkBoxDriver>();
  driver->Start();
  return driver;
}

}  // namespace quorvast::testing_support
