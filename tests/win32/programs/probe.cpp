// Test program: looks at a running box from outside, as another program would.
//   probe wait-box          waits for the box to show; prints "left top width height"
//   probe count-boxes       prints how many boxes are shown
//   probe text              prints the box's text
//   probe history           prints the history entries, one a line
//   probe matches           prints the entries that the completion list under the box
//                           shows, one a line, the selected one after "> "; nothing
//                           while it is hidden
//   probe focus             prints "box" when the box is in front with the focus in it
//   probe foreground        prints the class of the window in front, the file name of the
//                           program that owns it and the class of the window with the
//                           focus; "none" when no window is in front
//   probe close             asks the box to close, as the system does
//   probe end-session       tells the box that the session ends, as the system does at log-off
//   probe colours           prints the box's text and background colours as the screen shows
//                           them, in the settings file's form (decimal 0xBBGGRR)
//   probe system-colours    prints the system's colours of window text and window background
//   probe menu [SECONDS]    waits for a popup menu to show, a minute or SECONDS; prints
//                           "left top width height"
//   probe no-menu           waits until no popup menu shows
//   probe history-shown     prints "shown" or "hidden" for the history window
//   probe dialog            waits for a dialog owned by the box; prints its title, then
//                           its message text
//   probe no-dialog         waits until the box owns no shown dialog
//   probe set-colour R G B  waits for the colour dialog, types the three fields, presses OK
//   probe cover WINDOW      shows a window of its own over the box (WINDOW "box") or the
//                           history window ("history") and keeps it until ended
//   probe in-front WINDOW   prints "shown" when the window at the centre of the box (or the
//                           history window) is that window, else "covered"
//   probe windows-version   prints the Windows version that the system reports, "6.1" for 7
//   probe selection         prints the start and the end of the box's selection, and the
//                           length of its text
//   probe hold-key          holds Alt+F2 as a system-wide key of its own, and ends when it
//                           is pressed; exit code 1 when the key is taken already
//   probe name WINDOW       prints the name, then the role number, that the system's
//                           accessibility layer gives the box's edit (WINDOW "box"), the
//                           completion list ("matches") or the history list ("history")
//   probe watch-list        prints, one a line as they come, what the box's process tells
//                           screen readers of the completion list: "show", "hide",
//                           "selection N" and "focus N NAME" (N the entry's number from 1,
//                           NAME what the accessible object of the event calls it), and
//                           "focus box" when the focus goes back to the box; "ready" first,
//                           once it listens; ends after two minutes or when ended
// Text is printed as UTF-8. Exit code 1 when there is no box.
#include <colordlg.h>  // the colour dialog's control ids
#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

void Print(const std::wstring& text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
}

std::vector<HWND> TopLevelWindows(const wchar_t* window_class) {
  std::vector<HWND> found;
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, window_class, nullptr)) != nullptr) found.push_back(window);
  return found;
}

// The first shown top-level window of `window_class`, or null.
HWND Shown(const wchar_t* window_class) {
  for (HWND window : TopLevelWindows(window_class)) {
    if (IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND ShownBox() { return Shown(L"QuorvastCmdLine"); }

HWND Child(HWND parent, const wchar_t* window_class) { return FindWindowExW(parent, nullptr, window_class, nullptr); }

std::wstring TextOf(HWND control) {
  const auto length = static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  const auto copied = SendMessageW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void PrintFrame(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

HWND ShownMenu() { return Shown(L"#32768"); }

// Polls `find` for about a minute (or `looks` times, 50 ms apart); the first window it
// gives, or null.
template <typename Find>
HWND WaitFor(Find find, int looks = 1200) {
  for (int i = 0; i < looks; ++i) {
    if (const HWND window = find()) return window;
    Sleep(50);
  }
  return nullptr;
}

// Polls `find` for about a minute; true once it gives no window.
template <typename Find>
bool WaitUntilGone(Find find) {
  for (int i = 0; i < 1200; ++i) {
    if (find() == nullptr) return true;
    Sleep(50);
  }
  return false;
}

int WaitBox() {
  const HWND box = WaitFor(ShownBox);
  if (box == nullptr) return 1;
  PrintFrame(box);
  return 0;
}

// Prints the entries of a list box of another process; `marked` before the selected one.
void PrintEntries(HWND list, const std::wstring& marked) {
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  const auto selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const auto index = static_cast<WPARAM>(i);
    std::wstring entry(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
    entry.resize(
        static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(entry.data()))));
    Print(i == selected ? marked + entry : entry);
  }
}

int History() {
  for (HWND window : TopLevelWindows(L"QuorvastHistory")) {
    PrintEntries(Child(window, L"LISTBOX"), L"");
    return 0;
  }
  return 1;
}

// The completion list: a shown list box of its own, owned by the box.
int Matches(HWND box) {
  for (HWND window : TopLevelWindows(L"ListBox")) {
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == box) PrintEntries(window, L"> ");
  }
  return 0;
}

HWND DialogOf(HWND box) {
  for (HWND window : TopLevelWindows(L"#32770")) {
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == box) return window;
  }
  return nullptr;
}

int Dialog(HWND box) {
  const HWND dialog = WaitFor([box] { return DialogOf(box); });
  if (dialog == nullptr) return 1;
  Print(TextOf(dialog));
  if (const HWND message = GetDlgItem(dialog, 0xFFFF)) Print(TextOf(message));
  return 0;
}

constexpr int kColourFields[] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};

int SetColour(HWND box, wchar_t** values) {
  const HWND dialog = WaitFor([box] { return DialogOf(box); });
  if (dialog == nullptr) return 1;
  for (int i = 0; i < 3; ++i) {
    SendDlgItemMessageW(dialog, kColourFields[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(values[i]));
  }
  return PostMessageW(dialog, WM_COMMAND, IDOK, 0) ? 0 : 1;
}

int Focus(HWND box) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(box, nullptr);
  const bool in_box =
      GetForegroundWindow() == box && GetGUIThreadInfo(thread, &info) && info.hwndFocus == Child(box, L"Edit");
  Print(in_box ? L"box" : L"elsewhere");
  return 0;
}

int Foreground() {
  const HWND window = GetForegroundWindow();
  if (window == nullptr) {
    Print(L"none");
    return 0;
  }
  wchar_t window_class[256] = L"";
  GetClassNameW(window, window_class, 256);
  DWORD process_id = 0;
  const DWORD thread = GetWindowThreadProcessId(window, &process_id);
  std::wstring program = L"?";
  if (const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id)) {
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) program = path;
    CloseHandle(process);
  }
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  wchar_t focus_class[256] = L"nothing";
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr) {
    GetClassNameW(info.hwndFocus, focus_class, 256);
  }
  Print(std::wstring(window_class) + L" of " + program.substr(program.find_last_of(L'\\') + 1) + L", focus in " +
        focus_class);
  return 0;
}

// The box or the history window, by the name the commands give it.
HWND Named(const std::wstring& name) {
  if (name == L"box") return ShownBox();
  if (name == L"history") return Shown(L"QuorvastHistory");
  return nullptr;
}

POINT CentreOf(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

// A plain window a margin larger than `target`, over it and in front, until the
// probe is ended.
int Cover(HWND target) {
  WNDCLASSW description{};
  description.lpfnWndProc = DefWindowProcW;
  description.hInstance = GetModuleHandleW(nullptr);
  description.hbrBackground = GetSysColorBrush(COLOR_HIGHLIGHT);
  description.lpszClassName = L"QuorvastProbeCover";
  if (RegisterClassW(&description) == 0) return 1;
  RECT frame{};
  GetWindowRect(target, &frame);
  constexpr int kMargin = 40;
  const HWND cover =
      CreateWindowExW(0, description.lpszClassName, L"cover", WS_POPUP, frame.left - kMargin, frame.top - kMargin,
                      frame.right - frame.left + 2 * kMargin, frame.bottom - frame.top + 2 * kMargin, nullptr, nullptr,
                      description.hInstance, nullptr);
  if (cover == nullptr) return 1;
  ShowWindow(cover, SW_SHOW);
  SetForegroundWindow(cover);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

int Selection(HWND box) {
  const HWND edit = Child(box, L"Edit");
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::printf("%lu %lu %lu\n", start, end, static_cast<unsigned long>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)));
  return 0;
}

int HoldKey() {
  if (!RegisterHotKey(nullptr, 1, MOD_ALT | MOD_NOREPEAT, VK_F2)) return 1;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_HOTKEY) return 0;
  }
  return 2;
}

int InFront(HWND target) {
  const HWND at_centre = WindowFromPoint(CentreOf(target));
  Print(at_centre != nullptr && GetAncestor(at_centre, GA_ROOT) == target ? L"shown" : L"covered");
  return 0;
}

int EndSession(HWND box) {
  const auto logoff = static_cast<LPARAM>(ENDSESSION_LOGOFF);
  DWORD_PTR may_end = FALSE;
  if (!SendMessageTimeoutW(box, WM_QUERYENDSESSION, 0, logoff, SMTO_ABORTIFHUNG, 10000, &may_end) || !may_end) return 1;
  // The box ends its process while it handles this: there is no answer to wait for.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(box, WM_ENDSESSION, TRUE, logoff, SMTO_ABORTIFHUNG, 10000, &ignored);
  return 0;
}

// A colour as the settings file stores it: red in the lowest byte.
unsigned long FileColour(COLORREF colour) { return colour & 0xFFFFFFu; }

// The pixels that the screen shows inside `window`'s client area, row by row.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colours;
  COLORREF At(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

Pixels OnScreen(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  Pixels pixels{area.right - area.left, area.bottom - area.top, {}};
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.width, pixels.height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, area.left, area.top, SRCCOPY);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) pixels.colours.push_back(GetPixel(memory, x, y));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

int Distance(COLORREF a, COLORREF b) {
  const int red = GetRValue(a) - GetRValue(b);
  const int green = GetGValue(a) - GetGValue(b);
  const int blue = GetBValue(a) - GetBValue(b);
  return red * red + green * green + blue * blue;
}

using TextAndBackground = std::pair<COLORREF, COLORREF>;

// The background is the colour the box shows most right of the letters. Smoothed edges
// of letters lie between the two colours, so the text is the colour of the letters
// farthest from the background. Both are CLR_INVALID when there is no room right of the
// letters.
TextAndBackground LookAtLetters(HWND edit, int letters_left, int letters_right) {
  const Pixels pixels = OnScreen(edit);
  std::map<COLORREF, int> counts;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = letters_right + 24; x < pixels.width - 2; ++x) ++counts[pixels.At(x, y)];
  }
  if (counts.empty()) return {CLR_INVALID, CLR_INVALID};
  const auto most =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  const COLORREF back = most->first;
  COLORREF text = back;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = letters_left; x < letters_right; ++x) {
      if (Distance(pixels.At(x, y), back) > Distance(text, back)) text = pixels.At(x, y);
    }
  }
  return TextAndBackground{text, back};
}

// Puts a sample text into the box for a look at its colours, with the caret at the
// start, out of the way; the box's own text is put back afterwards.
int Colours(HWND box) {
  const HWND edit = Child(box, L"Edit");
  const std::wstring own = TextOf(edit);
  constexpr int kSampleLength = 10;
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::wstring(kSampleLength, L'M').c_str()));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  const int letters_left = LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 1, 0));
  const int letters_right = LOWORD(SendMessageW(edit, EM_POSFROMCHAR, kSampleLength - 1, 0));
  TextAndBackground seen{CLR_INVALID, CLR_INVALID};
  bool settled = false;
  // The box paints in its own time: look until two looks agree.
  for (int look = 0; look < 200 && !settled; ++look) {
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Sleep(50);
    const TextAndBackground now = LookAtLetters(edit, letters_left, letters_right);
    settled = now == seen && now.second != CLR_INVALID;
    seen = now;
  }
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(own.c_str()));
  if (!settled) return 1;
  std::printf("%lu %lu\n", FileColour(seen.first), FileColour(seen.second));
  return 0;
}

// The completion list, shown or not: a list box of its own, owned by the box.
HWND MatchList(HWND box) {
  for (HWND window : TopLevelWindows(L"ListBox")) {
    if (GetWindow(window, GW_OWNER) == box) return window;
  }
  return nullptr;
}

// Reads the name as a screen reader does: the accessible object of the window's client area.
int Name(HWND control) {
  if (control == nullptr || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    return 1;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  VARIANT role{};
  const bool named = SUCCEEDED(object->get_accName(self, &name));
  const bool has_role = SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4;
  object->Release();
  Print(named && name != nullptr ? name : L"");
  Print(has_role ? std::to_wstring(role.lVal) : std::wstring(L"?"));
  SysFreeString(name);
  return named ? 0 : 1;
}

// The name of the object that an event is about, read as a screen reader reads it
// when the event comes; "?" when it cannot be read.
std::wstring NameFromEvent(HWND window, LONG object_id, LONG child_id) {
  IAccessible* object = nullptr;
  VARIANT child{};
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object_id), static_cast<DWORD>(child_id), &object,
                                       &child)) ||
      object == nullptr) {
    return L"?";
  }
  BSTR name = nullptr;
  const bool named = object->get_accName(child, &name) == S_OK && name != nullptr;
  std::wstring text = named ? name : L"?";
  SysFreeString(name);
  object->Release();
  return text;
}

HWND watched_box = nullptr;  // the one box this probe's hook looks at

void CALLBACK OnListEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  const HWND list = MatchList(watched_box);
  if (window == nullptr || (window != list && window != Child(watched_box, L"Edit"))) return;
  std::wstring line;
  if (window != list) {
    if (event == EVENT_OBJECT_FOCUS) line = L"focus box";
  } else if (event == EVENT_OBJECT_SHOW && object == OBJID_WINDOW) {
    line = L"show";
  } else if (event == EVENT_OBJECT_HIDE && object == OBJID_WINDOW) {
    line = L"hide";
  } else if (event == EVENT_OBJECT_SELECTION && object == OBJID_CLIENT) {
    line = L"selection " + std::to_wstring(child);
  } else if (event == EVENT_OBJECT_FOCUS && object == OBJID_CLIENT) {
    line = L"focus " + std::to_wstring(child) + L" " + NameFromEvent(window, object, child);
  }
  if (line.empty()) return;
  Print(line);
  std::fflush(stdout);
}

// Listens out of context, as a screen reader does, in this process's own message loop.
int WatchList(HWND box) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  watched_box = box;
  DWORD process = 0;
  GetWindowThreadProcessId(box, &process);
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SELECTION, nullptr, OnListEvent, process,
                                             0, WINEVENT_OUTOFCONTEXT);
  if (hook == nullptr) return 1;
  Print(L"ready");
  std::fflush(stdout);
  const UINT_PTR timer = SetTimer(nullptr, 0, 120000, nullptr);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER) DispatchMessageW(&message);
  KillTimer(nullptr, timer);
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"wait-box") return WaitBox();
  if (command == L"count-boxes") {
    int shown = 0;
    for (HWND window : TopLevelWindows(L"QuorvastCmdLine")) shown += IsWindowVisible(window) ? 1 : 0;
    std::printf("%d\n", shown);
    return 0;
  }
  if (command == L"history") return History();
  if (command == L"history-shown") {
    const auto windows = TopLevelWindows(L"QuorvastHistory");
    if (windows.empty()) return 1;
    Print(IsWindowVisible(windows.front()) ? L"shown" : L"hidden");
    return 0;
  }
  if (command == L"menu") {
    const int looks = argc > 2 ? 20 * std::clamp(_wtoi(argv[2]), 1, 60) : 1200;
    const HWND menu = WaitFor(ShownMenu, looks);
    if (menu == nullptr) return 1;
    PrintFrame(menu);
    return 0;
  }
  if (command == L"no-menu")
    return WaitFor([] { return ShownMenu() == nullptr ? GetDesktopWindow() : nullptr; }) ? 0 : 1;
  if (command == L"windows-version") {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version)) return 1;
    std::printf("%lu.%lu\n", version.dwMajorVersion, version.dwMinorVersion);
    return 0;
  }
  if (command == L"hold-key") return HoldKey();
  if (command == L"foreground") return Foreground();
  if (command == L"system-colours") {
    std::printf("%lu %lu\n", FileColour(GetSysColor(COLOR_WINDOWTEXT)), FileColour(GetSysColor(COLOR_WINDOW)));
    return 0;
  }
  if ((command == L"cover" || command == L"in-front") && argc == 3) {
    const HWND target = Named(argv[2]);
    if (target == nullptr) return 1;
    return command == L"cover" ? Cover(target) : InFront(target);
  }
  const HWND box = ShownBox();
  if (box == nullptr) return 1;
  if (command == L"text") {
    Print(TextOf(Child(box, L"Edit")));
    return 0;
  }
  if (command == L"focus") return Focus(box);
  if (command == L"matches") return Matches(box);
  if (command == L"dialog") return Dialog(box);
  if (command == L"no-dialog") return WaitUntilGone([box] { return DialogOf(box); }) ? 0 : 1;
  if (command == L"set-colour" && argc == 5) return SetColour(box, argv + 2);
  if (command == L"close") return PostMessageW(box, WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == L"end-session") return EndSession(box);
  if (command == L"colours") return Colours(box);
  if (command == L"selection") return Selection(box);
  if (command == L"watch-list") return WatchList(box);
  if (command == L"name" && argc == 3) {
    const std::wstring which = argv[2];
    if (which == L"box") return Name(Child(box, L"Edit"));
    if (which == L"matches") return Name(MatchList(box));
    if (which == L"history") {
      const auto windows = TopLevelWindows(L"QuorvastHistory");
      return windows.empty() ? 1 : Name(Child(windows.front(), L"ListBox"));
    }
    return 2;
  }
  std::fprintf(stderr, "probe: unknown command\n");
  return 2;
}
