// The colour commands on the real windows: picked through the menu, answered by the
// scripted dialogs or by the system's colour dialog, checked in the pixels the box
// paints on the screen and, with the system's dialog, in the settings file. With no
// colour picked, the box and the lists follow a high-contrast scheme of the system's.
#include <colordlg.h>  // the colour dialog's control ids

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/dialog_watch.h"
#include "support/menu_watch.h"
#include "win32/dialogs.h"

namespace quorvast::testing_support {
namespace {

// The file as start-up finds it: a position and a green text colour.
constexpr char kFileBefore[] = "[Cmdline]\r\ntop= 5475\r\nleft= 7785\r\nfcolor=65280\r\n";
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kWhite = 0xFFFFFF;

// What a colour looks like on the screen now.
COLORREF Shown(Colour colour) {
  return IsSystemColour(colour) ? GetSysColor(SystemColourIndex(colour)) : static_cast<COLORREF>(colour);
}

// How many pixels of each colour Text1 shows on the screen, read back from the screen.
std::map<COLORREF, int> PaintedColours(HWND text1) {
  UpdateWindow(text1);
  RECT area{};
  GetClientRect(text1, &area);
  MapWindowPoints(text1, nullptr, reinterpret_cast<POINT*>(&area), 2);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const win32::UniqueGdiObject bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, bitmap.get());
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  GdiFlush();
  std::map<COLORREF, int> counts;
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (int i = 0; i < width * height; ++i) {
    const DWORD bgr = pixels[i];  // 0x00RRGGBB in a DIB
    ++counts[RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF)];
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return counts;
}

COLORREF MostPainted(const std::map<COLORREF, int>& counts) {
  return std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first;
}

// What the box answers when Text1 asks for its colours before painting: the brush for
// the background and the colours it sets for the text and behind the text.
struct PaintColours {
  HBRUSH brush = nullptr;
  COLORREF text = 0;
  COLORREF behind_text = 0;
};

PaintColours AskForColours(HWND box, HWND text1) {
  const HDC dc = GetDC(text1);
  PaintColours answer;
  answer.brush = reinterpret_cast<HBRUSH>(
      SendMessageW(box, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text1)));
  answer.text = GetTextColor(dc);
  answer.behind_text = GetBkColor(dc);
  ReleaseDC(text1, dc);
  return answer;
}

COLORREF BrushColour(HBRUSH brush) {
  LOGBRUSH description{};
  GetObjectW(brush, sizeof description, &description);
  return description.lbColor;
}

class ColourTest : public MenuBoxTest {
 protected:
  ColourTest() {
    std::ofstream(settings_file(), std::ios::binary) << kFileBefore;
    cmdline_->SetForeColour(kGreen);  // as start-up restores it from the file
    Type(L"WWW|||");                  // text to see the text colour in
  }

  std::filesystem::path settings_file() const { return folder_.path() / L"cmdline.ini"; }

  // Expects the box to show `fore` on `back`, in its state and on the screen.
  void ExpectColours(Colour fore, Colour back) {
    EXPECT_EQ(cmdline_->fore_colour(), fore);
    EXPECT_EQ(cmdline_->back_colour(), back);
    const auto painted = PaintedColours(box().text1());
    EXPECT_EQ(MostPainted(painted), Shown(back)) << "the background";
    EXPECT_GT(painted.count(Shown(fore)), 0u) << "the text";
    const PaintColours answer = AskForColours(box().hwnd(), box().text1());
    EXPECT_EQ(answer.text, Shown(fore));
    EXPECT_EQ(answer.behind_text, Shown(back));
    EXPECT_EQ(BrushColour(answer.brush), Shown(back));
  }

  ScriptedDialogs& dialogs_ = toolkit_.ScriptDialogs();
};

// What the box paints once picked commands have run; what they do to its state and
// to the file is in tests/shared/menu_commands_test.cpp.
struct PaintCase {
  const char* name;
  std::vector<int> commands;                  // picked in order
  std::deque<std::optional<Colour>> answers;  // the choosers', in order; nothing is a cancel
  Colour fore;
  Colour back;
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class ColourPaintTest : public ColourTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(ColourPaintTest, PaintsTheColoursThePicksSet) {
  dialogs_.answers = GetParam().answers;
  for (const int command : GetParam().commands) Pick(command);
  ExpectColours(GetParam().fore, GetParam().back);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ColourPaintTest,
    ::testing::Values(PaintCase{"TextPicked", {kChgTxtColor}, {kRed}, kRed, kWindowColour},
                      PaintCase{"BackgroundPicked", {kChgBkgColro}, {kWhite}, kGreen, kWhite},
                      PaintCase{"TextCancelled", {kChgTxtColor}, {std::nullopt}, kGreen, kWindowColour},
                      PaintCase{"BackgroundCancelled", {kChgBkgColro}, {std::nullopt}, kGreen, kWindowColour},
                      PaintCase{"DefaultColours", {kMnudefaultclr}, {}, kWindowTextColour, kWindowColour},
                      PaintCase{"DefaultsThenBackground",
                                {kChgBkgColro, kMnudefaultclr, kChgBkgColro},
                                {kBlue, kWhite},
                                kWindowTextColour,
                                kWhite}),
    [](const ::testing::TestParamInfo<PaintCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(ColourTest, BoxKeepsItsColoursWhileTheMenuIsOpen) {
  dialogs_.answers = {kBlue};
  Pick(kChgBkgColro);
  std::optional<COLORREF> background_while_open;
  watch_.while_open = [&](HWND) { background_while_open = MostPainted(PaintedColours(box().text1())); };
  RightClick();
  EXPECT_EQ(background_while_open, Shown(kBlue));
}

// Replaces colours of the user's scheme, each given with its index; restores them after.
class SchemeChange {
 public:
  explicit SchemeChange(std::vector<std::pair<INT, COLORREF>> colours) {
    for (const auto& [index, colour] : colours) {
      indexes_.push_back(index);
      wanted_.push_back(colour);
      saved_.push_back(GetSysColor(index));
    }
    SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), wanted_.data());
  }
  ~SchemeChange() { SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), saved_.data()); }
  SchemeChange(const SchemeChange&) = delete;
  SchemeChange& operator=(const SchemeChange&) = delete;

 private:
  std::vector<INT> indexes_;
  std::vector<COLORREF> wanted_;
  std::vector<COLORREF> saved_;
};

TEST_F(ColourTest, SystemColoursFollowAChangeOfTheScheme) {
  dialogs_.answers = {kBlue};
  Pick(kChgBkgColro);
  Pick(kMnudefaultclr);
  const COLORREF window = RGB(10, 200, 30);
  const COLORREF window_text = RGB(200, 10, 100);
  ASSERT_NE(GetSysColor(COLOR_WINDOW), window);
  const SchemeChange scheme({{COLOR_WINDOW, window}, {COLOR_WINDOWTEXT, window_text}});
  Pump();
  EXPECT_TRUE(PumpUntil([&] { return MostPainted(PaintedColours(box().text1())) == window; }))
      << "the background follows the scheme";
  ExpectColours(kWindowTextColour, kWindowColour);
  EXPECT_EQ(AskForColours(box().hwnd(), box().text1()).brush, GetSysColorBrush(COLOR_WINDOW))
      << "the system's brush of this moment";

  // A change of scheme that the system only announces still repaints the box.
  ValidateRect(box().text1(), nullptr);
  SendMessageW(box().hwnd(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_TRUE(GetUpdateRect(box().text1(), nullptr, FALSE));
}

// A high-contrast scheme of the usual kind: yellow on black, a green selection.
constexpr COLORREF kContrastWindow = RGB(0, 0, 0);
constexpr COLORREF kContrastText = RGB(255, 255, 0);
constexpr COLORREF kContrastHighlight = RGB(0, 255, 0);
constexpr COLORREF kContrastHighlightText = RGB(0, 0, 255);

using HighContrast = BoxTest;

// The lists take no picked colour: the completion list and the History window paint
// in the scheme's colours alone, its background and its selection.
TEST_F(HighContrast, TheListsPaintInTheSchemesColours) {
  toolkit_.ScriptDialogs();
  const auto files = folder_.path() / L"files";
  std::filesystem::create_directories(files);
  for (const wchar_t* name : {L"alpha1.txt", L"alpha2.txt"}) std::ofstream(files / name).put('x');
  Run(L"history line");
  const COLORREF before_window = GetSysColor(COLOR_WINDOW);
  const COLORREF before_highlight = GetSysColor(COLOR_HIGHLIGHT);
  ASSERT_NE(before_window, kContrastWindow);
  const SchemeChange scheme({{COLOR_WINDOW, kContrastWindow},
                             {COLOR_WINDOWTEXT, kContrastText},
                             {COLOR_HIGHLIGHT, kContrastHighlight},
                             {COLOR_HIGHLIGHTTEXT, kContrastHighlightText}});
  Pump();
  const auto follows = [&](HWND list) {
    const auto painted = PaintedColours(list);
    return painted.count(kContrastWindow) > 0 && painted.count(kContrastHighlight) > 0 &&
           painted.count(before_window) == 0 && painted.count(before_highlight) == 0;
  };

  Type(files.wstring() + L"\\alph");
  ASSERT_TRUE(PumpUntil([&] { return box().match_list() != nullptr && IsWindowVisible(box().match_list()); }));
  PressKey(VK_DOWN);
  EXPECT_TRUE(PumpUntil([&] { return follows(box().match_list()); })) << "the completion list";
  PressKey(VK_ESCAPE);

  cmdline_->history().Show();
  ASSERT_NE(history(), nullptr);
  SendMessageW(history()->list1(), LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return follows(history()->list1()); })) << "the History window's list";
  EXPECT_EQ(MostPainted(PaintedColours(history()->list1())), kContrastWindow) << "its empty part";
}

TEST_F(ColourTest, AThousandChangesLeaveNoBrushBehind) {
  const DWORD objects_before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  std::set<HBRUSH> handed_out;
  for (int i = 0; i < 1000; ++i) {
    const int command = i % 4 == 3 ? kMnudefaultclr : i % 2 == 0 ? kChgBkgColro : kChgTxtColor;
    dialogs_.answers.push_back(static_cast<Colour>(i * 4099) & 0xFFFFFF);
    cmdline_->menu_holder().RunCommand(command);
    UpdateWindow(box().text1());
    handed_out.insert(AskForColours(box().hwnd(), box().text1()).brush);
  }
  Pick(kMnudefaultclr);
  const HBRUSH current = AskForColours(box().hwnd(), box().text1()).brush;
  EXPECT_EQ(current, GetSysColorBrush(COLOR_WINDOW));
  const auto still_alive = std::ranges::count_if(handed_out, [&](HBRUSH brush) {
    return brush != current && brush != GetSysColorBrush(COLOR_WINDOW) && GetObjectType(brush) == OBJ_BRUSH;
  });
  EXPECT_EQ(still_alive, 0) << "every brush of an earlier colour was freed";
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects_before);
}

// The system's colour dialog, driven from another thread as a user would: the three
// colour fields typed over, optionally added to the custom colours, then OK or Cancel.
struct ChooserSeen {
  bool full_open = false;  // the custom-colour part is shown at once
  std::wstring initial;    // "red green blue" as the fields first show it
  bool box_enabled = true;
};

ChooserSeen Answer(HWND dialog, HWND text1, std::optional<COLORREF> pick, bool add_to_custom) {
  ChooserSeen seen;
  seen.full_open = IsWindowVisible(GetDlgItem(dialog, COLOR_RED)) && !IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX));
  seen.initial =
      ControlText(dialog, COLOR_RED) + L" " + ControlText(dialog, COLOR_GREEN) + L" " + ControlText(dialog, COLOR_BLUE);
  seen.box_enabled = IsWindowEnabled(text1) != FALSE;
  if (!pick) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return seen;
  }
  const std::pair<int, BYTE> fields[] = {
      {COLOR_RED, GetRValue(*pick)}, {COLOR_GREEN, GetGValue(*pick)}, {COLOR_BLUE, GetBValue(*pick)}};
  for (const auto& [id, value] : fields) {
    const std::wstring text = std::to_wstring(value);
    SendDlgItemMessageW(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  if (add_to_custom) SendDlgItemMessageW(dialog, COLOR_ADD, BM_CLICK, 0, 0);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return seen;
}

using ColourWithSystemDialog = MenuBoxTest;

TEST_F(ColourWithSystemDialog, RealDialogPicksKeepsCustomColoursAndCarriesTheColour) {
  const auto& system_dialogs = static_cast<win32::SystemDialogs&>(toolkit_.real().dialogs());
  const std::filesystem::path file = folder_.path() / L"cmdline.ini";
  const COLORREF picked = RGB(12, 34, 56);
  ChooserSeen first;
  {
    DialogWatch answer(box().hwnd(), [&](HWND dialog) { first = Answer(dialog, box().text1(), picked, true); });
    Pick(kChgTxtColor);
    ASSERT_TRUE(answer.Join()) << "no colour dialog owned by the box";
  }
  EXPECT_TRUE(first.full_open);
  EXPECT_EQ(first.initial, L"0 0 0") << "black the first time";
  EXPECT_FALSE(first.box_enabled);
  EXPECT_EQ(cmdline_->fore_colour(), picked);
  EXPECT_EQ(ReadFile(file), "[Cmdline]\r\nfcolor=3678732\r\n");
  EXPECT_TRUE(std::ranges::find(system_dialogs.custom_colours(), picked) != system_dialogs.custom_colours().end());

  ChooserSeen second;
  {
    DialogWatch answer(box().hwnd(), [&](HWND dialog) { second = Answer(dialog, box().text1(), std::nullopt, false); });
    Pick(kChgBkgColro);
    ASSERT_TRUE(answer.Join());
  }
  EXPECT_EQ(second.initial, L"12 34 56") << "the colour picked last";
  EXPECT_EQ(cmdline_->back_colour(), kWindowColour) << "a cancel changes nothing";
  EXPECT_EQ(ReadFile(file), "[Cmdline]\r\nfcolor=3678732\r\n");
  EXPECT_TRUE(std::ranges::find(system_dialogs.custom_colours(), picked) != system_dialogs.custom_colours().end())
      << "the custom colours are kept for the run";
  EXPECT_TRUE(IsWindowEnabled(box().text1()));
  EXPECT_EQ(GetFocus(), box().text1());
}

}  // namespace
}  // namespace quorvast::testing_support
