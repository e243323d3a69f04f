// The shared behaviour tests' box on the real Win32 windows, over BoxTest with its
// menu watched.
#include "shared/box_driver.h"

#include "support/box_fixture.h"
#include "support/menu_watch.h"
#include "support/system_dpi.h"
#include "support/system_input.h"

namespace quorvast::testing_support {
namespace {

// BoxTest's box, outside a test of its own.
class Win32BoxDriver final : public MenuBoxTest, public BoxDriver {
 public:
  CmdLine& cmdline() override { return *cmdline_; }
  Settings& settings() override { return settings_; }
  const EditionTexts& edition_texts() override { return toolkit_.real().edition_texts(); }
  const Screen& screen() override { return toolkit_.real(); }
  const CompletionRules& completion_rules() override { return toolkit_.real().completion_sources().rules(); }
  std::filesystem::path settings_file() const override { return folder_.path() / L"cmdline.ini"; }
  int dpi() override { return static_cast<int>(toolkit_.real().dpi_support().SystemDpi()); }

  void ScriptDialogs() override {
    // ShowMessage records its message before it calls while_open, so the texts grow in step with
    // the messages, and entry n of one belongs to entry n of the other in Messages.
    ScriptedDialogs& dialogs = toolkit_.ScriptDialogs();
    // Runs inside colour choosers too: only a message adds a text.
    dialogs.while_open = [this, &dialogs] {
      if (box_texts_.size() < dialogs.messages.size()) box_texts_.push_back(win32::Narrow(BoxText()));
    };
    // AnswerColours and ChooserInitialColours go through this pointer without a check, so a test
    // calls ScriptDialogs before them.
    dialogs_ = &dialogs;
  }
  std::vector<ShownMessage> Messages() const override {
    std::vector<ShownMessage> shown;
    if (dialogs_ == nullptr) return shown;
    for (std::size_t i = 0; i < dialogs_->messages.size(); ++i) {
      shown.push_back({dialogs_->messages[i], box_texts_.at(i)});
    }
    return shown;
  }
  void AnswerColours(std::vector<std::optional<Colour>> answers) override {
    dialogs_->answers.assign(answers.begin(), answers.end());
  }
  std::vector<Colour> ChooserInitialColours() const override { return dialogs_->initial_colours; }
  int EndRequests() const override { return toolkit_.end_requests; }
  void WhenEnding(std::function<void()> note) override { toolkit_.while_ending = std::move(note); }

  void RunLine(std::string_view text) override { Run(win32::Widen(text)); }
  // Qualified, because the overrides here hide the BoxTest functions of the same name; plain Type
  // would not find the one that takes wide text.
  void Type(std::string_view text) override { BoxTest::Type(win32::Widen(text)); }
  void PressKeys(const std::vector<std::string>& keys) override {
    for (const std::string& key : keys) {
      if (key == "shift+Delete") {
        box().Activate();  // the system's keys go to the window in front
        EXPECT_TRUE(BoxTest::PumpUntil([&] { return GetForegroundWindow() == box().hwnd(); }));
        PressTogether({VK_SHIFT, VK_DELETE});
        Pump();
        continue;
      }
      PressKey(KeyCode(key));
    }
  }
  std::vector<std::string> ListEntries() override { return MatchListEntries(box().match_list()); }
  int ListSelection() override {
    const HWND list = box().match_list();
    // LB_GETCURSEL gives LB_ERR, also -1, when no entry is selected, so a list that does not exist
    // and one without a selection look the same to the caller.
    return list == nullptr ? -1 : static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  }
  std::filesystem::path ScratchFolder() const override { return folder_.path(); }
  std::string TypedFolder(const std::filesystem::path& folder) const override {
    return win32::Narrow(folder.wstring()) + "\\";
  }
  void MoveBoxTo(TwipPoint top_left) override {
    cmdline_->view().MoveTo(top_left);
    Pump();
  }
  void Close(WayOfClosing way) override {
    // Counted before the closing starts, since the exit word and the menu's command are pumped at
    // once and may have ended the box by the time the switch is left.
    const int before = EndRequests();
    const auto logoff = static_cast<LPARAM>(ENDSESSION_LOGOFF);
    switch (way) {
      case WayOfClosing::CloseRequest: PostMessageW(box().hwnd(), WM_CLOSE, 0, 0); break;
      case WayOfClosing::SessionEnd:
        // Sent rather than posted, so the answer is known before WM_ENDSESSION follows, the order
        // in which the system ends a session.
        EXPECT_TRUE(SendMessageW(box().hwnd(), WM_QUERYENDSESSION, 0, logoff)) << "never refuses";
        SendMessageW(box().hwnd(), WM_ENDSESSION, TRUE, logoff);
        break;
      case WayOfClosing::ExitWord: Run(L"exit"); break;
      case WayOfClosing::ExitCommand: Pick(kMnuExit); break;
    }
    EXPECT_TRUE(BoxTest::PumpUntil([&] { return EndRequests() > before; })) << "the box did not close";
  }
  bool PumpUntil(const std::function<bool()>& condition) override { return BoxTest::PumpUntil(condition); }

  ScreenPoint BoxCorner() override {
    const RECT frame = FrameOf(box().hwnd());
    return {frame.left, frame.top};
  }
  bool BoxIsActive() override { return GetForegroundWindow() == box().hwnd(); }
  bool BoxIsEnabled() override { return IsWindowEnabled(box().text1()) != FALSE; }

  bool HistoryIsShown() override { return IsWindowVisible(history()->hwnd()) != FALSE; }
  ScreenPoint HistoryCorner() override {
    const RECT frame = FrameOf(history()->hwnd());
    return {frame.left, frame.top};
  }
  bool HistoryIsActive() override { return GetForegroundWindow() == history()->hwnd(); }
  void ClickEntry(int index) override { Click(index, {WM_LBUTTONDOWN, WM_LBUTTONUP}); }
  void DoubleClickEntry(int index) override {
    // A real double click arrives as a full first click, then WM_LBUTTONDBLCLK in place of the
    // second press.
    Click(index, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
  }
  void PressHistoryKeys(const std::vector<std::string>& keys) override {
    for (const std::string& key : keys) {
      // Through the program's loop to the list, which has the focus; the window may go.
      PostMessageW(history()->list1(), WM_KEYDOWN, KeyCode(key), 1);
      // Repeat count 1 with the two top bits set, previously down and now released, as the system
      // sends a key's release.
      PostMessageW(history()->list1(), WM_KEYUP, KeyCode(key), static_cast<LPARAM>(0xC0000001u));
      Pump();
      // A key that closes the window leaves history() null; the keys after it are dropped, as
      // there is no list to post them to.
      if (history() == nullptr) return;
    }
  }
  void CloseHistoryWindow() override {
    // Taken first: once the window has closed, history() can no longer give its handle for the
    // check below.
    const HWND window = history()->hwnd();
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
    Pump();
    EXPECT_FALSE(IsWindow(window)) << "the window is destroyed";
  }

  std::string RecorderCommand() const override { return win32::Narrow(RecorderPath()); }
  std::optional<std::string> RecordedParameters() override {
    const auto arguments = RecordedArguments();
    if (!arguments) return std::nullopt;
    return win32::Narrow(*arguments);
  }

 private:
  // The test base class declares TestBody pure virtual; without a body here StartBox could not
  // make the object.
  void TestBody() override {}

  static WPARAM KeyCode(const std::string& key) {
    // Names outside this table, Enter among them, give VK_RETURN, so a new key needs a row here or
    // it presses Enter.
    return key == "Up"       ? VK_UP
           : key == "Down"   ? VK_DOWN
           : key == "Right"  ? VK_RIGHT
           : key == "Tab"    ? VK_TAB
           : key == "Escape" ? VK_ESCAPE
                             : VK_RETURN;
  }

  // Mouse messages on entry `index` of the list, as a real click sends them.
  void Click(int index, std::initializer_list<UINT> messages) {
    RECT item{};
    SendMessageW(history()->list1(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // Five pixels in from the left edge and halfway down the entry: for one from y 16 to 32 the
    // click lands at y 24.
    const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    for (const UINT message : messages) {
      // The messages are queued before the first is dispatched, so a click that destroys the
      // window cannot leave history() null in the middle of the loop. The release carries no
      // MK_LBUTTON, as the button is then up.
      PostMessageW(history()->list1(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    }
    Pump();
  }

  ScriptedDialogs* dialogs_ = nullptr;
  std::vector<std::string> box_texts_;
};

}  // namespace

std::unique_ptr<BoxDriver> StartBox() { return std::make_unique<Win32BoxDriver>(); }

}  // namespace quorvast::testing_support
