// Every language's title of the history window fits its small caption, beside the
// close box, at the system DPI (win32_tests.at_144_dpi runs it again at 144 dpi). The
// menu and the message boxes are the system's: it sizes them to their texts.
#include <gtest/gtest.h>
#include <windows.h>

#include "text/table_catalogue.h"
#include "values/design.h"
#include "win32/embedded_catalogues.h"
#include "win32/text.h"

namespace quorvast::testing_support {
namespace {

TEST(HistoryCaptionsAtTheSystemDpi, FitBesideTheCloseBox) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  const HFONT font = CreateFontIndirectW(&metrics.lfSmCaptionFont);
  const HGDIOBJ old_font = SelectObject(screen, font);
  // The caption's room: the window's width less the close box and a margin each side.
  const int room = TwipsToPixels(kHistory.client.width, dpi) - metrics.iSmCaptionWidth - 2 * metrics.iBorderWidth -
                   GetSystemMetrics(SM_CXSIZEFRAME) * 2;
  for (const win32::EmbeddedLanguage& language : win32::EmbeddedLanguages()) {
    const TableCatalogue catalogue(win32::EmbeddedEnglish(), language.translations);
    const std::wstring caption = win32::Widen(Translated(&catalogue, kHistory.caption));
    SIZE size{};
    GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &size);
    EXPECT_LT(size.cx, room) << language.name << " at " << dpi << " dpi";
  }
  SelectObject(screen, old_font);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace quorvast::testing_support
