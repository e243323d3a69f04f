// The box of a user whose display language is German (win32_tests.in_german runs
// these through in_german.sh; in another language they skip): the menu's captions
// with their access keys, About, the box's name for screen readers and the history
// window's title are German.
#include <string>
#include <vector>

#include "support/menu_watch.h"
#include "win32/history_window.h"
#include "win32/popup_menu.h"
#include "win32/user_language.h"

namespace quorvast::testing_support {
namespace {

class GermanDisplayLanguage : public MenuBoxTest {
 protected:
  void SetUp() override {
    if (win32::UserDisplayLanguage().language != "de") GTEST_SKIP() << "the display language is not German";
    MenuBoxTest::SetUp();
  }

  // The menu's captions as the system has them, a separator as "-".
  std::vector<std::wstring> Captions() {
    const HMENU menu = static_cast<win32::PopupMenu*>(cmdline_->menu_holder().view())->menu();
    std::vector<std::wstring> captions;
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
      wchar_t caption[128] = L"";
      const int length = GetMenuStringW(menu, static_cast<UINT>(index), caption, 128, MF_BYPOSITION);
      captions.emplace_back(length > 0 ? caption : L"-");
    }
    return captions;
  }

  ScriptedDialogs& dialogs_ = toolkit_.ScriptDialogs();
};

TEST_F(GermanDisplayLanguage, ShowsTheMenuAboutTheBoxsNameAndTheHistoryInGerman) {
  RightClick();
  ASSERT_EQ(watch_.openings().size(), 1u);
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Befehls&verlauf", L"Ver&schieben", L"-", L"&Textfarbe ändern...",
                                                   L"&Hintergrundfarbe ändern...", L"Windows-Standard&farben verwenden",
                                                   L"-", L"&Info über diese Anwendung...", L"&Beenden"}));
  Pick(kMnuAbout);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0], "Quorvast\r\nVersion 1.2\r\nEin einzeiliges Ausführen-Feld für den Desktop.");

  // What a screen reader calls the box: the hidden label before it.
  wchar_t label[64] = L"";
  GetWindowTextW(FindWindowExW(box().hwnd(), nullptr, L"STATIC", nullptr), label, 64);
  EXPECT_STREQ(label, L"Ausführen");

  cmdline_->history().Show();
  const win32::HistoryWindow* history = this->history();
  ASSERT_NE(history, nullptr);
  wchar_t title[64] = L"";
  GetWindowTextW(history->hwnd(), title, 64);
  EXPECT_STREQ(title, L"Befehlsverlauf");
}

}  // namespace
}  // namespace quorvast::testing_support
