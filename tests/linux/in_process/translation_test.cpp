// The box in the user's language, as gettext takes it from the environment: started
// with a German user's LANG, the menu (with its access keys), About, the history
// window's title and the not-found message are German; in English they are the box's
// English words to the letter.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fltk/dialogs.h"
#include "fltk/history_window.h"
#include "fltk/popup_menu.h"
#include "support/box_fixture.h"
#include "support/event_loop.h"
#include "support/locales.h"
#include "support/records.h"
#include "text/mo_catalogue.h"
#include "values/design.h"

namespace quorvast::testing_support {
namespace {

// The environment of a German user, for the life of the fixture; the toolkit takes
// it when the box is made.
class GermanUser {
 protected:
  ScopedVariable locpath_{"LOCPATH", GermanLocaleFolder()};
  ScopedVariable lc_all_{"LC_ALL", ""};
  ScopedVariable lc_messages_{"LC_MESSAGES", ""};
  ScopedVariable language_{"LANGUAGE", ""};
  ScopedVariable lang_{"LANG", "de_DE.UTF-8"};
};

bool MenuIsShown() {
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    if (window->menu_window() && window->shown() && window->visible()) return true;
  }
  return false;
}

// The box's words as it shows them.
class WordsShown : public BoxTest {
 protected:
  std::vector<std::string> Menu() {
    LoopScript script;
    script.Then(
        "the menu shows", [] { return MenuIsShown(); }, [&] { input().Keys({"Escape"}); });
    input().Keys({"Menu"});
    EXPECT_TRUE(PumpUntil([&] { return script.Done() && !toolkit().menu_results.empty(); }));
    std::vector<std::string> shown;
    if (toolkit().menu() == nullptr) return shown;
    for (const Fl_Menu_Item& item : toolkit().menu()->items()) {
      if (item.label() != nullptr) shown.push_back(item.label());
    }
    return shown;
  }
  std::string NotFoundMessage() {
    ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
    RunLine("no-such-program-q7");
    return dialogs.messages.empty() ? "" : dialogs.messages.back();
  }
  std::string About() {
    ScriptedDialogs& dialogs = toolkit().ScriptDialogs();
    cmdline().menu_holder().RunCommand(kMnuAbout);
    return dialogs.messages.empty() ? "" : dialogs.messages.back();
  }
  std::string HistoryTitle() {
    cmdline().history().Show();
    return dynamic_cast<fltk::FltkHistory&>(*cmdline().history().view()).window().label();
  }
};

class InGerman : protected GermanUser, public WordsShown {
 protected:
  void SetUp() override {
    if (GermanLocaleFolder().empty()) GTEST_SKIP() << "localedef made no German locale (is the package locales there?)";
    BoxTest::SetUp();
  }
};

TEST_F(InGerman, TheMenuHasGermanWordsWithUniqueAccessKeys) {
  EXPECT_EQ(Menu(), (std::vector<std::string>{"Befehls&verlauf", "Ver&schieben", "&Textfarbe ändern...",
                                              "&Hintergrundfarbe ändern...", "Standard&farben verwenden",
                                              "&Info über diese Anwendung...", "&Beenden"}));
}

TEST_F(InGerman, TheMenuAnswersItsAccessKeys) {
  toolkit().ScriptDialogs();
  LoopScript script;
  script.Then(
      "the menu shows", [] { return MenuIsShown(); }, [&] { input().Keys({"i"}); });
  input().Keys({"Menu"});
  ASSERT_TRUE(PumpUntil([&] { return script.Done() && !toolkit().menu_results.empty(); }));
  EXPECT_EQ(toolkit().menu_results, std::vector<int>{kMnuAbout}) << "i: &Info über diese Anwendung...";
}

TEST_F(InGerman, TheMessagesAboutAndTheHistoryAreGerman) {
  EXPECT_EQ(NotFoundMessage(),
            "Dieser Befehl wurde nicht gefunden.  Denken Sie daran: Einem Shell-Befehl muss sh -c vorangestellt "
            "werden.");
  EXPECT_EQ(About(), "Quorvast\r\nVersion 1.2\r\nEin einzeiliges Ausführen-Feld für den Desktop.");
  EXPECT_EQ(HistoryTitle(), "Befehlsverlauf");
}

// An English user's environment: the C locale with a UTF-8 character set.
class EnglishUser {
 protected:
  ScopedVariable lc_all_{"LC_ALL", ""};
  ScopedVariable lc_messages_{"LC_MESSAGES", ""};
  ScopedVariable language_{"LANGUAGE", ""};
  ScopedVariable lang_{"LANG", "C.UTF-8"};
};

class InEnglish : protected EnglishUser, public WordsShown {};

TEST_F(InEnglish, TheWordsAreTheBoxsOwnToTheLetter) {
  EXPECT_EQ(Menu(),
            (std::vector<std::string>{"Command History", "Move ", "Change Text Color...", "Change Background Color",
                                      "Use Default Colors", "About this application...", "Exit"}));
  EXPECT_EQ(NotFoundMessage(),
            "This command was not found.  Remember if you wish to run a shell command, precede it with sh -c");
  EXPECT_EQ(About(), "Quorvast\r\nVersion 1.2\r\nA one-line run box for the desktop.");
  EXPECT_EQ(HistoryTitle(), "CmdLIne History...");
}

// Each language's longest message in the message box, at 96 and 144 dpi: the window
// grows to the text and the button, the button stays clear of the text, and the
// window fits the screen.
class TranslatedMessages : public BoxTest, public testing::WithParamInterface<std::string> {};

TEST_P(TranslatedMessages, FitTheirWindowAtEitherDpi) {
  std::ifstream file(toolkit().real().ProgramDirectory() + "/locale/" + GetParam() + "/LC_MESSAGES/quorvast.mo",
                     std::ios::binary);
  ASSERT_TRUE(file);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const MoCatalogue catalogue(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  const std::string message = std::string(Translated(&catalogue, kLinuxTexts.could_not_run_message)) +
                              std::string(Translated(&catalogue, fltk::kNoTerminalReason));
  for (const int dpi : {96, 144}) {
    fltk::FltkDialogs dialogs(dpi, &catalogue);
    Fl_Window* shown = nullptr;
    LoopScript script;
    script.Then(
        "the message shows",
        [&] {
          for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
            if (!window->shown() || !window->modal()) continue;
            const Fl_Widget& text = *window->child(0);
            Fl_Widget& button = *window->child(1);
            EXPECT_LE(text.x() + text.w(), window->w()) << dpi;
            EXPECT_LT(text.y() + text.h(), button.y()) << dpi;
            EXPECT_LE(button.x() + button.w(), window->w()) << dpi;
            EXPECT_LE(button.y() + button.h(), window->h()) << dpi;
            EXPECT_LE(window->w(), Fl::w()) << dpi;
            int width = 0;
            int height = 0;
            button.measure_label(width, height);
            EXPECT_LE(width, button.w()) << button.label() << " at " << dpi;
            shown = window;
            return true;
          }
          return false;
        },
        [&] { shown->hide(); });  // as OK does; keys would wait for the window manager's focus
    dialogs.ShowMessage(message);
    EXPECT_TRUE(script.Done());
  }
}

INSTANTIATE_TEST_SUITE_P(Po, TranslatedMessages,
                         testing::Values("de", "fr", "es", "it", "pt_BR", "ru", "pl", "nl", "zh_CN", "ja"));

}  // namespace
}  // namespace quorvast::testing_support
