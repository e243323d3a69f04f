// The real modal dialogs: the message box and FLTK's colour chooser.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <algorithm>

#include "support/box_fixture.h"
#include "windows/menu_holder.h"

namespace quorvast::testing_support {
namespace {

// The shown modal window titled `title`, or null.
Fl_Window* ShownModal(std::string_view title) {
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    // A window may have no label, and comparing a string_view with a null pointer is undefined, so
    // the label is tested before the title.
    if (window->shown() && window->modal() && window->label() && title == window->label()) return window;
  }
  return nullptr;
}

// The labels of a window's children, buttons marked as such.
std::vector<std::string> Contents(const Fl_Window& window) {
  std::vector<std::string> labels;
  for (int i = 0; i < window.children(); ++i) {
    const Fl_Widget* child = window.child(i);
    if (child == nullptr) continue;
    const bool is_button = dynamic_cast<const Fl_Button*>(child) != nullptr;
    // A child without a label gives just its kind and a blank, so it still shows up in a
    // comparison.
    labels.push_back(std::string(is_button ? "button " : "text ") + (child->label() ? child->label() : ""));
  }
  return labels;
}

// Whether a row of a window's inside shows anything but the window's background.
bool IsInked(const std::vector<std::uint32_t>& pixels, int width, int row) {
  // The top left pixel stands for the background, so the picture must not be empty and its corner
  // must be free of text. `row` must lie within the picture.
  const std::uint32_t background = pixels.front();
  const auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
  return std::any_of(begin, begin + width, [&](std::uint32_t pixel) { return pixel != background; });
}

// The inked rows above `bottom`, as runs of rows (first, last): one run for each
// line of text.
std::vector<std::pair<int, int>> InkedRows(const std::vector<std::uint32_t>& pixels, int width, int bottom) {
  // Inked rows 3, 4, 5 and 9 give the runs (3, 5) and (9, 9): a row joins the last run only when
  // it directly follows it. `bottom` itself is not looked at.
  std::vector<std::pair<int, int>> runs;
  for (int row = 0; row < bottom; ++row) {
    if (!IsInked(pixels, width, row)) continue;
    if (!runs.empty() && runs.back().second == row - 1) {
      runs.back().second = row;
    } else {
      runs.emplace_back(row, row);
    }
  }
  return runs;
}

// The first button in child order, or null when the window has none.
const Fl_Widget* ButtonOf(const Fl_Window& window) {
  for (int i = 0; i < window.children(); ++i) {
    if (dynamic_cast<const Fl_Button*>(window.child(i)) != nullptr) return window.child(i);
  }
  return nullptr;
}

class RealDialogs : public BoxTest {
 protected:
  // Once the dialog titled `title` is active, notes what it holds and presses `key`.
  void AnswerOnceShown(LoopScript& script, std::string_view title, std::string key) {
    // The step is only queued here and runs later from the loop, while the dialog is up. The
    // lambdas copy the view, not its characters, so the title's text must outlive the script.
    script.Then(
        std::string(title) + " shows",
        [this, title] {
          const Fl_Window* window = ShownModal(title);
          // Shown is not enough: the key goes to whichever window has the focus, so the step waits
          // until the dialog is the active one.
          return window && x().ActiveWindow() == XidOf(*window);
        },
        [this, title, key] {
          // The labels are copied before the key is pressed, since the key dismisses the dialog.
          if (const Fl_Window* window = ShownModal(title)) contents_ = Contents(*window);
          input().Keys({key});
        });
  }

  // What the last answered dialog held; empty until one has been answered.
  std::vector<std::string> contents_;
};

TEST_F(RealDialogs, TheNotFoundMessageHoldsOnlyItsTextAndOk) {
  LoopScript script;
  // Queued before the line is run, so that the script is ready when the message comes up. The
  // Return sent below runs the line, and the one queued here answers the message.
  AnswerOnceShown(script, kApplicationTitle, "Return");
  box().SetText("no-such-program-here");
  input().Keys({"Return"});
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && box().Text().empty(); }));
  EXPECT_EQ(contents_, (std::vector<std::string>{"text This command was not found.  Remember if you wish to run a "
                                                 "shell command, precede it with sh -c",
                                                 "button OK"}));
  // A line that could not be run is still recorded.
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{"no-such-program-here"});
}

TEST_F(RealDialogs, TheAboutBoxShowsItsThreeLinesAndEscapeDismissesIt) {
  LoopScript script;
  // FLTK has a grab while a menu is popped up, so the arrow keys wait for it.
  script.Then(
      "the menu shows", [] { return Fl::grab() != nullptr; },
      [&] {
        input().Keys({"Down", "Down", "Down", "Down", "Down", "Down", "Return"});
      });
  AnswerOnceShown(script, kApplicationTitle, "Escape");
  input().Keys({"Menu"});
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && !toolkit().menu_results.empty(); }));
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{kMnuAbout});
  std::string lines(kAboutText);
  // Erases one character, the carriage return, at each "\r\n". The line feed stays, so "a\r\nb"
  // becomes "a\nb" and the search ends when no pair is left.
  for (auto at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n")) lines.erase(at, 1);
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << "three lines";
  EXPECT_EQ(contents_, (std::vector<std::string>{"text " + lines, "button OK"}));
  EXPECT_TRUE(box().IsTextEnabled());
}

TEST_F(RealDialogs, TheAboutBoxShowsEachOfItsThreeLinesWholeClearOfTheButton) {
  LoopScript script;
  std::vector<std::pair<int, int>> lines;
  int button_top = 0;
  script.Then(
      "the About box is drawn",
      [&] {
        const Fl_Window* window = ShownModal(kApplicationTitle);
        // Tried again on later turns of the loop until the dialog is there, active and has its
        // button.
        if (window == nullptr || x().ActiveWindow() != XidOf(*window) || ButtonOf(*window) == nullptr) return false;
        FinishDrawing();
        const Fl_Widget& button = *ButtonOf(*window);
        const auto pixels = x().Pixels(XidOf(*window));
        // The rows are found by multiplying with the window's width, so a picture of another size
        // would be read askew.
        if (pixels.size() != static_cast<std::size_t>(window->w() * window->h())) return false;
        button_top = button.y();
        // Overwritten at each try, so what remains is from the picture in which the button was
        // seen.
        lines = InkedRows(pixels, window->w(), button_top);
        // The button is drawn last: once it shows, so does the text.
        return IsInked(pixels, window->w(), button.y() + button.h() / 2);
      },
      [&] { input().Keys({"Return"}); });
  // Returns only once the dialog is answered; the script's step presses Return from the loop that
  // runs inside this call.
  toolkit().real().dialogs().ShowMessage(kAboutText);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(lines.size(), 3u) << "one line of text each, none wrapped";
  ASSERT_FALSE(lines.empty());
  // With the last inked row at 40, row 41 must be blank, so the button may start at 42 at the
  // earliest.
  EXPECT_LT(lines.back().second + 1, button_top) << "blank rows between the text and the button";
}

// One way to answer the chooser: the key pressed, and the colour expected back, or none when it is
// cancelled.
struct ChooserCase {
  const char* name;
  const char* key;
  std::optional<Colour> result;
};

// Lets googletest show a failing case by its name instead of its bytes.
void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class ColourChooser : public RealDialogs, public testing::WithParamInterface<ChooserCase> {};

TEST_P(ColourChooser, OpensOnTheCurrentColour) {
  LoopScript script;
  AnswerOnceShown(script, "Color", GetParam().key);
  // Blocks until the queued key answers the chooser. Nothing in it is touched, so accepting must
  // give back exactly the colour it was opened with.
  const auto picked = toolkit().real().dialogs().ChooseColour(0x4080FF);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(picked, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Answers, ColourChooser,
                         testing::Values(ChooserCase{"OkKeepsTheColour", "Return", Colour{0x4080FF}},
                                         ChooserCase{"CancelGivesNothing", "Escape", std::nullopt}),
                         [](const testing::TestParamInfo<ChooserCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace quorvast::testing_support
