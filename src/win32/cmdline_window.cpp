#include "win32/cmdline_window.h"

#include <commctrl.h>

#include <utility>

#include "text/word.h"
#include "win32/accessibility.h"
#include "win32/colours.h"
#include "win32/dpi.h"
#include "win32/foreground.h"
#include "win32/text.h"
#include "win32/window_proc.h"

namespace quorvast::win32 {
namespace {

constexpr UINT_PTR kText1SubclassId = 1;
// The system command that moves a window as if its caption were dragged.
constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION;
constexpr int kHotkeyId = 1;
constexpr UINT_PTR kPaintedTimer = 1;

bool IsDown(int virtual_key) { return GetKeyState(virtual_key) < 0; }

// Ctrl without Alt: Ctrl+Alt is AltGr on many keyboards, which types characters.
bool IsCtrlAlone() { return IsDown(VK_CONTROL) && !IsDown(VK_MENU); }

}  // namespace

CmdLineWindow::CmdLineWindow(CmdLineEvents& events, HWND owner, const wchar_t* window_class,
                             const DpiSupport& dpi_support, const Catalogue* catalogue)
    : events_(events),
      dpi_support_(dpi_support),
      text1_name_(Translated(catalogue, kCmdLine.text1_name)),
      match_list_(events, Translated(catalogue, kCmdLine.match_list_name), catalogue) {
  const RECT frame = ToPixels(kCmdLine.window, dpi_support_.SystemDpi());
  // The application's title, which nothing draws (the box has no caption bar): what
  // Alt+Tab and Task View call the box.
  CreateWindowExW(0, window_class, Widen(kApplicationTitle).c_str(), WS_POPUP | WS_CLIPCHILDREN, frame.left, frame.top,
                  frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) return;
  CreateControls();
  dpi_ = dpi_support_.DpiOf(hwnd_);
  LayOut();
}

CmdLineWindow::~CmdLineWindow() {
  hotkey_.reset();
  if (text1_ != nullptr) RemoveWindowSubclass(text1_, Text1Proc, kText1SubclassId);
  DetachAndDestroy(hwnd_);
}

void CmdLineWindow::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  CreateHiddenLabel(hwnd_, text1_name_);  // the box keeps no caption on the screen
  text1_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0,
                           0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kText1Id)), instance, nullptr);
  // Never visible and never in the tab order: it exists only so that Enter has a
  // default button to press.
  command1_ =
      CreateWindowExW(0, L"BUTTON", Widen(kCmdLine.command1_caption).c_str(), WS_CHILD | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
                      hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCommand1Id)), instance, nullptr);
  if (text1_ != nullptr) SetWindowSubclass(text1_, Text1Proc, kText1SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void CmdLineWindow::LayOut() {
  LayOutControls();
  // The window itself has no frame: its client area is the design size.
  SetWindowPos(hwnd_, nullptr, 0, 0, ToPixels(kCmdLine.window.width, dpi_), ToPixels(kCmdLine.window.height, dpi_),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CmdLineWindow::LayOutControls() {
  const UINT dpi = dpi_;
  // The controls take the new font before the old one is deleted.
  UniqueGdiObject font(dpi_support_.CreateMessageFont(dpi));
  for (HWND control : {text1_, command1_}) {
    if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  }
  match_list_.SetFont(static_cast<HFONT>(font.get()), dpi);
  font_ = std::move(font);
  const RECT text = ToPixels(kCmdLine.text1, dpi);
  MoveWindow(text1_, text.left, text.top, text.right - text.left, text.bottom - text.top, TRUE);
  const RECT button = ToPixels(kCmdLine.command1, dpi);
  MoveWindow(command1_, button.left, button.top, button.right - button.left, button.bottom - button.top, FALSE);
  // Alt+Tab needs no icon before the box shows: the first ones come after its first paint.
  if (painted_once_) SetIcons();
}

void CmdLineWindow::SetIcons() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const UINT screen = dpi_support_.SystemDpi();
  const auto scaled = [&](int metric) {
    return MulDiv(GetSystemMetrics(metric), ClampedDpi(dpi_), ClampedDpi(screen));
  };
  // A program without the icon (a test's) keeps the system's.
  UniqueIcon big(static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, scaled(SM_CXICON), scaled(SM_CYICON), 0)));
  UniqueIcon small(static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, scaled(SM_CXSMICON), scaled(SM_CYSMICON), 0)));
  // The window takes the new icons before the old ones are destroyed.
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
  big_icon_ = std::move(big);
  small_icon_ = std::move(small);
}

std::string CmdLineWindow::Text() const { return Narrow(WideText()); }

std::wstring CmdLineWindow::WideText() const {
  const int length = GetWindowTextLengthW(text1_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(text1_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void CmdLineWindow::SetText(std::string_view text) {
  setting_text_ = true;
  SetWindowTextW(text1_, Widen(text).c_str());
  setting_text_ = false;
}

void CmdLineWindow::RequestClose() {
  if (!PostMessageW(hwnd_, WM_CLOSE, 0, 0)) events_.OnCloseRequest();
}

void CmdLineWindow::SetTextCaretAtEnd(std::string_view text) {
  SetText(text);
  const int length = GetWindowTextLengthW(text1_);
  SendMessageW(text1_, EM_SETSEL, static_cast<WPARAM>(length), length);
}

bool CmdLineWindow::CaretAtEnd() const {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(text1_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start == end && end == static_cast<DWORD>(GetWindowTextLengthW(text1_));
}

void CmdLineWindow::ShowMatchKinds(const std::vector<MatchKind>& kinds) { match_list_.SetKinds(kinds); }

void CmdLineWindow::ShowMatchIcons(const std::vector<std::string>& icons) { match_list_.SetIcons(icons); }

void CmdLineWindow::ShowMatches(const std::vector<std::string>& entries, int selected) {
  match_list_.Show(hwnd_, entries, selected, static_cast<HFONT>(font_.get()), dpi_);
}

void CmdLineWindow::SetTextEnabled(bool enabled) {
  EnableWindow(text1_, enabled ? TRUE : FALSE);
  // Disabling the focused box leaves the focus nowhere; enabling does not bring it back.
  if (enabled && GetForegroundWindow() == hwnd_) SetFocus(text1_);
}

bool CmdLineWindow::IsTextEnabled() const { return IsWindowEnabled(text1_) != FALSE; }

void CmdLineWindow::SetTextColours(Colour fore, Colour back) {
  if (!IsValidColour(fore) || !IsValidColour(back)) return;
  fore_ = fore;
  back_ = back;
  back_brush_.reset(IsSystemColour(back) ? nullptr : CreateSolidBrush(ToColorRef(back)));
  InvalidateRect(text1_, nullptr, TRUE);
}

TwipPoint CmdLineWindow::Position() const {
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  const UINT screen = dpi_support_.SystemDpi();
  return {ToTwips(frame.left, screen), ToTwips(frame.top, screen)};
}

void CmdLineWindow::MoveTo(TwipPoint top_left) {
  const UINT screen = dpi_support_.SystemDpi();
  SetWindowPos(hwnd_, nullptr, ToPixels(top_left.left, screen), ToPixels(top_left.top, screen), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TwipSize CmdLineWindow::Size() const {
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  // What the window covers of the screen, for the centring and the check that it is on a monitor.
  const UINT screen = dpi_support_.SystemDpi();
  return {ToTwips(frame.right - frame.left, screen), ToTwips(frame.bottom - frame.top, screen)};
}

void CmdLineWindow::Show() {
  ShowWindow(hwnd_, SW_SHOW);
  Activate();
}

bool CmdLineWindow::Activate() {
  if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  // A modal dialog of the box's disables it: typing in the box would run a line
  // inside the dialog's loop. The dialog comes to the front.
  if (IsWindowEnabled(hwnd_) == FALSE) {
    const HWND popup = GetLastActivePopup(hwnd_);
    if (popup != nullptr && popup != hwnd_) {
      BringToFront(popup);
      return false;
    }
  }
  BringToFront(hwnd_);
  SetFocus(text1_);
  return true;
}

void CmdLineWindow::BeginMouseMove() {
  ReleaseCapture();
  SendMessageW(hwnd_, WM_SYSCOMMAND, kMoveByCaption, 0);
}

bool CmdLineWindow::ClaimHotkey(const Hotkey& key) {
  hotkey_.reset();
  auto hotkey = std::make_unique<RegisteredHotkey>(hwnd_, kHotkeyId, key);
  if (!hotkey->registered()) return false;
  hotkey_ = std::move(hotkey);
  return true;
}

void CmdLineWindow::OnHotkey() {
  if (Activate()) SendMessageW(text1_, EM_SETSEL, 0, -1);
}

LRESULT CmdLineWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_HOTKEY:
      if (wparam == kHotkeyId) OnHotkey();
      return 0;
    case WM_TIMER:
      if (wparam != kPaintedTimer) break;
      KillTimer(hwnd_, kPaintedTimer);
      SetIcons();
      events_.OnFirstPainted();
      return 0;
    case DM_GETDEFID:  // lets IsDialogMessage send Enter to the default button
      return MAKELRESULT(kCommand1Id, DC_HASDEFID);
    case WM_COMMAND: OnCommand(wparam); return 0;
    case WM_DRAWITEM:  // the completion list's entries: the list is a popup that the box owns
      if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam); item->hwndItem == match_list_.hwnd()) {
        match_list_.OnDrawItem(*item);
        return TRUE;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // what a disabled box asks: it keeps its colours while the menu is open
      if (reinterpret_cast<HWND>(lparam) == text1_) return OnColourText1(reinterpret_cast<HDC>(wparam));
      break;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && IsWindowEnabled(text1_)) SetFocus(text1_);
      return 0;
    case WM_SYSCOLORCHANGE: InvalidateRect(text1_, nullptr, TRUE); break;
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam)); return 0;
    case WM_SETTINGCHANGE: OnSettingChange(wparam); break;
    case WM_CLOSE: events_.OnCloseRequest(); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      if (wparam != FALSE) events_.OnSessionEnd();
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void CmdLineWindow::OnCommand(WPARAM wparam) {
  if (LOWORD(wparam) == kText1Id && HIWORD(wparam) == EN_CHANGE) {
    if (!setting_text_) events_.OnTextEdited(Text());
    return;
  }
  if (LOWORD(wparam) != kCommand1Id || HIWORD(wparam) != BN_CLICKED) return;
  // Enter presses the default button; with Ctrl and Shift held, the line runs
  // elevated, with Ctrl alone in a console.
  if (IsDown(VK_CONTROL) && IsDown(VK_SHIFT)) {
    events_.OnRunElevated(Text());
    return;
  }
  if (IsCtrlAlone()) {
    events_.OnRunInTerminal(Text());
    return;
  }
  events_.OnRun(Text());
}

LRESULT CmdLineWindow::OnColourText1(HDC dc) {
  SetTextColor(dc, ToColorRef(fore_));
  SetBkColor(dc, ToColorRef(back_));
  const HBRUSH brush = back_brush_ ? static_cast<HBRUSH>(back_brush_.get()) : SystemBrush(back_);
  return reinterpret_cast<LRESULT>(brush);
}

void CmdLineWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  // Where and how large the system says, in one step: a move and then a resize would
  // show the box at the old size on the new monitor first.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOutControls();
}

void CmdLineWindow::OnSettingChange(WPARAM setting) {
  // A new message font is followed as a new DPI is.
  if (setting == SPI_SETNONCLIENTMETRICS) LayOut();
}

LRESULT CALLBACK CmdLineWindow::Text1Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                          DWORD_PTR self) {
  return reinterpret_cast<CmdLineWindow*>(self)->OnText1Message(hwnd, message, wparam, lparam);
}

LRESULT CmdLineWindow::OnText1Message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (OnEditingKey(message, wparam)) return 0;
  if (const auto taken = OnListMessage(hwnd, message, wparam, lparam)) return *taken;
  switch (message) {
    case WM_RBUTTONDOWN: events_.OnMouseDown(MouseButton::Right); return 0;
    case WM_LBUTTONDOWN: events_.OnMouseDown(MouseButton::Left); break;
    case WM_MBUTTONDOWN: events_.OnMouseDown(MouseButton::Middle); break;
    case WM_CONTEXTMENU:
      // The box's own edit menu never shows: a click was handled at the button press,
      // and the keyboard (menu key, Shift+F10, lparam -1) opens the box's menu.
      if (lparam == -1) events_.OnMenuKey();
      return 0;
    default: break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

bool CmdLineWindow::OnEditingKey(UINT message, WPARAM wparam) {
  if (message == WM_KEYDOWN && IsCtrlAlone()) {
    if (wparam == VK_BACK) {
      DeleteWordBeforeCaret();
      return true;
    }
    if (wparam == 'A') {
      SendMessageW(text1_, EM_SETSEL, 0, -1);
      return true;
    }
  }
  // What the keys leave for the control to type: DEL (Ctrl+Backspace; a backspace
  // under Wine) and SOH (Ctrl+A). A one-line box takes no control character of that kind.
  return message == WM_CHAR && (wparam == 0x7F || wparam == 0x01 || (wparam == VK_BACK && IsCtrlAlone()));
}

void CmdLineWindow::DeleteWordBeforeCaret() {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(text1_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start == end) {
    // The word's start found in UTF-8, where it lies before an ASCII character:
    // the UTF-16 text before it is just as long as the UTF-8 text turned back.
    const std::wstring text = WideText();
    const std::string before = Narrow(text.substr(0, end));
    start =
        static_cast<DWORD>(Widen(std::string_view(before).substr(0, WordStartBefore(before, before.size()))).size());
    SendMessageW(text1_, EM_SETSEL, start, static_cast<LPARAM>(end));
  }
  SendMessageW(text1_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

std::optional<LRESULT> CmdLineWindow::OnListMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // While the list is open, Tab and Escape come to the box instead of the dialog keys.
      const auto* key = reinterpret_cast<const MSG*>(lparam);
      if (key == nullptr || key->message != WM_KEYDOWN || (key->wParam != VK_TAB && key->wParam != VK_ESCAPE) ||
          !match_list_.shown()) {
        return std::nullopt;
      }
      return DefSubclassProc(hwnd, message, wparam, lparam) | DLGC_WANTMESSAGE;
    }
    case WM_KEYDOWN: {
      const bool shift_alone = IsDown(VK_SHIFT) && !IsDown(VK_CONTROL) && !IsDown(VK_MENU);
      if (wparam == VK_DELETE && shift_alone && events_.OnListKey(ListKey::Remove)) return 0;
      if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0) return std::nullopt;
      std::optional<ListKey> key;
      switch (wparam) {
        case VK_UP: key = ListKey::Up; break;
        case VK_DOWN: key = ListKey::Down; break;
        case VK_TAB: key = ListKey::Tab; break;
        case VK_ESCAPE: key = ListKey::Escape; break;
        case VK_RIGHT:
          if (CaretAtEnd()) key = ListKey::RightAtEnd;
          break;
        default: break;
      }
      if (!key || !events_.OnListKey(*key)) return std::nullopt;
      swallow_char_ = wparam == VK_TAB || wparam == VK_ESCAPE;
      return 0;
    }
    case WM_CHAR:
      if (!swallow_char_ || (wparam != L'\t' && wparam != 0x1B)) return std::nullopt;
      swallow_char_ = false;
      return 0;
    case WM_KILLFOCUS: events_.OnBoxLeft(); return std::nullopt;
    case WM_PAINT: {
      const LRESULT painted = DefSubclassProc(hwnd, message, wparam, lparam);
      if (!painted_once_) {
        painted_once_ = true;
        // Told once the thread has waited for messages again: Wine sends the paint to the
        // screen only then, and what the handler starts (the programs read ahead, on
        // threads of their own) would run before it on one processor.
        if (SetTimer(hwnd_, kPaintedTimer, USER_TIMER_MINIMUM, nullptr) == 0) {
          SetIcons();
          events_.OnFirstPainted();
        }
      }
      return painted;
    }
    default: return std::nullopt;
  }
}

}  // namespace quorvast::win32
