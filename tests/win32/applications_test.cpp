// The Start menu's shortcuts on the real Win32 box under Wine: shortcuts made here with
// the shell's own IShellLinkW in the user's and the common Programs folders, found by
// their names in the list and opened through the shell as Explorer opens them.
#include <objbase.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
// After the headers that bring in windows.h.
#include <commctrl.h>

#include <fstream>
#include <map>

#include "support/box_fixture.h"
#include "values/design.h"
#include "values/match_kind.h"
#include "win32/dpi.h"
#include "win32/start_menu.h"
#include "win32/store_apps.h"
#include "win32/text.h"

namespace quorvast::testing_support {
namespace {

namespace fs = std::filesystem;

// A folder of this test's own in each Programs folder, removed afterwards.
class StartMenuFolders {
 public:
  StartMenuFolders() {
    for (const std::wstring& programs : win32::StartMenuFolders()) {
      folders_.push_back(fs::path(programs) / L"Quorvast Test");
      fs::create_directories(folders_.back());
    }
  }
  ~StartMenuFolders() {
    for (const fs::path& folder : folders_) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  }
  StartMenuFolders(const StartMenuFolders&) = delete;
  StartMenuFolders& operator=(const StartMenuFolders&) = delete;

  const fs::path& user() const { return folders_.at(0); }
  const fs::path& common() const { return folders_.at(1); }
  std::size_t size() const { return folders_.size(); }

 private:
  std::vector<fs::path> folders_;
};

// A shortcut to `target` with `arguments`, saved as `file` by the shell's link object.
bool MakeShortcut(const fs::path& file, const std::wstring& target, const std::wstring& arguments) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return false;
  }
  bool saved = false;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(link->SetPath(target.c_str())) && SUCCEEDED(link->SetArguments(arguments.c_str())) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    saved = SUCCEEDED(persist->Save(file.wstring().c_str(), TRUE));
    persist->Release();
  }
  link->Release();
  return saved;
}

class StartMenuTest : public BoxTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(folders_.size(), 2u) << "the user's and the common Programs folders";
  }
  void TearDown() override { CoUninitialize(); }

  std::vector<std::string> Shown() { return MatchListEntries(box().match_list()); }

  StartMenuFolders folders_;
};

TEST_F(StartMenuTest, ReadsTheUsersAndTheCommonShortcutsByTheirNames) {
  ASSERT_TRUE(MakeShortcut(folders_.user() / L"Recorder Tool.lnk", RecorderPath(), L"--user"));
  ASSERT_TRUE(MakeShortcut(folders_.user() / L"Uninstall Recorder Tool.lnk", RecorderPath(), L"--uninstall"));
  ASSERT_TRUE(MakeShortcut(folders_.common() / L"Shared Recorder.lnk", RecorderPath(), L"--common"));
  ASSERT_TRUE(MakeShortcut(folders_.common() / L"Recorder Tool.lnk", RecorderPath(), L"--hidden-by-the-users"));
  std::ofstream(folders_.user() / L"Broken.lnk", std::ios::binary) << std::string("\x4c\0\0\0junk", 8);
  {
    std::ofstream ini(folders_.common() / L"desktop.ini");
    ini << "[LocalizedFileNames]\r\nShared Recorder.lnk=Gemeinsamer Rekorder\r\n";
  }

  const std::vector<std::wstring> folders = {folders_.user().wstring(), folders_.common().wstring()};
  const win32::StartMenuRead read = win32::ReadStartMenu(folders, {}, std::nullopt);
  ASSERT_TRUE(read.applications);
  std::vector<std::string> names;
  for (const Application& application : *read.applications) {
    names.push_back(application.name);
    EXPECT_EQ(application.line.find(' '), std::string::npos) << application.line;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Gemeinsamer Rekorder", "Recorder Tool", "Uninstall Recorder Tool"}))
      << "the broken one is passed over, the user's hides the common one of its name";
  EXPECT_FALSE(win32::ReadStartMenu(folders, {}, read.stamp).applications) << "unchanged: not read again";

  // In the box: what is installed is seen when the list opens; Enter opens the shortcut.
  Type(L"rec to");
  ASSERT_TRUE(PumpUntil([&] {
    return Shown() == std::vector<std::string>{"Recorder Tool", "Uninstall Recorder Tool"};
  })) << testing::PrintToString(Shown());
  PressKey(VK_DOWN);
  PressEnter();
  const auto arguments = RecordedArguments();
  ASSERT_TRUE(arguments.has_value()) << "the shortcut's program never ran";
  EXPECT_NE(arguments->find(L"--user"), std::wstring::npos) << *arguments;
}

TEST_F(StartMenuTest, WalksSubfoldersToItsBoundAndStampsTheRegisteredNames) {
  // The same shortcut in a subfolder of each (its name in another case): the user's
  // alone, with its own icon; an entry after a subfolder is read too.
  ASSERT_TRUE(fs::create_directories(folders_.user() / L"Tools"));
  ASSERT_TRUE(fs::create_directories(folders_.common() / L"tools"));
  ASSERT_TRUE(MakeShortcut(folders_.user() / L"Tools" / L"Deep Tool.lnk", RecorderPath(), L"--user"));
  ASSERT_TRUE(MakeShortcut(folders_.common() / L"tools" / L"Deep Tool.lnk", RecorderPath(), L"--common"));
  ASSERT_TRUE(MakeShortcut(folders_.user() / L"A Before.lnk", RecorderPath(), L""));
  ASSERT_TRUE(MakeShortcut(folders_.user() / L"Z After.lnk", RecorderPath(), L""));
  // Eight folders deep is read, nine is not.
  fs::path deep = folders_.common();
  for (int depth = 1; depth <= 9; ++depth) {
    deep /= std::to_wstring(depth);
    ASSERT_TRUE(fs::create_directories(deep));
    if (depth >= 8) {
      ASSERT_TRUE(MakeShortcut(deep / (L"Depth " + std::to_wstring(depth) + L".lnk"), RecorderPath(), L""));
    }
  }

  const std::vector<std::wstring> folders = {folders_.user().wstring(), folders_.common().wstring()};
  const win32::StartMenuRead read = win32::ReadStartMenu(folders, {}, std::nullopt);
  ASSERT_TRUE(read.applications);
  std::map<std::string, std::string> icons;  // by name
  for (const Application& application : *read.applications) icons[application.name] = application.icon;
  const std::string user_tool = win32::Narrow((folders_.user() / L"Tools" / L"Deep Tool.lnk").wstring());
  EXPECT_EQ(icons, (std::map<std::string, std::string>{
                       {"A Before", win32::Narrow((folders_.user() / L"A Before.lnk").wstring())},
                       {"Deep Tool", user_tool},
                       {"Depth 8", win32::Narrow((deep.parent_path() / L"Depth 8.lnk").wstring())},
                       {"Z After", win32::Narrow((folders_.user() / L"Z After.lnk").wstring())}}));

  // The names registered come after the shortcuts, and are part of what is unchanged.
  const win32::StartMenuRead registered = win32::ReadStartMenu(folders, {"QuorvastRegistered.exe"}, read.stamp);
  ASSERT_TRUE(registered.applications) << "a program registered since is a change";
  ASSERT_EQ(registered.applications->size(), 5u);
  EXPECT_EQ(registered.applications->back().name, "QuorvastRegistered");
  EXPECT_FALSE(win32::ReadStartMenu(folders, {"QuorvastRegistered.exe"}, registered.stamp).applications);
  EXPECT_NE(win32::ReadStartMenu(folders, {"ab.exe", "c.exe"}, std::nullopt).stamp,
            win32::ReadStartMenu(folders, {"ab.exec", ".exe"}, std::nullopt).stamp)
      << "the same letters in other names";
}

DWORD WINAPI ReadStoreApplications(void*) { return static_cast<DWORD>(win32::StoreApplications().size()); }

// Wine's shell has no Store applications; whatever its Applications folder answers,
// the read returns, and keeps only what opens through that folder. (The shortcuts
// read beside them: the test above.)
TEST_F(StartMenuTest, TheStoreApplicationsReadReturnsWithWhatOpensThroughTheAppsFolder) {
  for (const Application& application : win32::StoreApplications()) {
    EXPECT_FALSE(application.name.empty());
    EXPECT_TRUE(application.line.starts_with("shell:AppsFolder\\")) << application.line;
    EXPECT_EQ(application.line.find(' '), std::string::npos) << application.line;
    EXPECT_TRUE(application.icon.empty()) << application.icon;
  }
  // On a thread outside COM too, as the box reads them.
  const HANDLE thread = CreateThread(nullptr, 0, ReadStoreApplications, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
}

// A program registered under the machine's App Paths for this test, removed afterwards.
class AppPathsKey {
 public:
  AppPathsKey(const std::wstring& name, const std::wstring& program) : path_(kAppPaths + name) {
    HKEY key = nullptr;
    created_ = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                               nullptr) == ERROR_SUCCESS;
    if (!created_) return;
    created_ = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                              static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  ~AppPathsKey() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, path_.c_str()); }
  AppPathsKey(const AppPathsKey&) = delete;
  AppPathsKey& operator=(const AppPathsKey&) = delete;
  bool created() const { return created_; }

 private:
  static constexpr const wchar_t* kAppPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
  std::wstring path_;
  bool created_ = false;
};

TEST_F(StartMenuTest, AProgramRegisteredByNameIsAnApplicationThatRuns) {
  const AppPathsKey registered(L"QuorvastRecorderTest.exe", RecorderPath());
  ASSERT_TRUE(registered.created());
  const std::vector<std::string> names = win32::RegisteredAppPaths();
  EXPECT_NE(std::find(names.begin(), names.end(), "QuorvastRecorderTest.exe"), names.end());

  // Its letters in order, not at its start: only the application matches, not the
  // program of that name; once, though 32-bit Windows shows one key in both views.
  Type(L"vastrecorder");
  ASSERT_TRUE(PumpUntil([&] { return Shown() == std::vector<std::string>{"QuorvastRecorderTest"}; }))
      << testing::PrintToString(Shown());
  PressKey(VK_DOWN);
  PressEnter();
  EXPECT_TRUE(RecordedArguments().has_value()) << "the registered program never ran";
}

// The pixels of `icon` of the system's small icons, drawn on the window's colour.
std::vector<COLORREF> DrawnIcon(HIMAGELIST images, int icon, int size) {
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, size, size};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  ImageList_Draw(images, icon, dc, 0, 0, ILD_TRANSPARENT);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The pixels of `area` of `window` as the screen shows them, row by row.
std::vector<COLORREF> ShownPixels(HWND window, const RECT& area) {
  const HDC dc = GetDC(window);
  std::vector<COLORREF> pixels;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(window, dc);
  return pixels;
}

class ListIconTest : public StartMenuTest {
 protected:
  // A shortcut to the recorder at `shortcut`, and its icon as the shell draws it.
  void MakeShortcutWithIcon(const fs::path& shortcut, std::vector<COLORREF>& icon) {
    ASSERT_TRUE(MakeShortcut(shortcut, RecorderPath(), L"--icon"));
    SHFILEINFOW info{};
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(shortcut.wstring().c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ASSERT_NE(images, nullptr);
    ASSERT_GE(info.iIcon, 0) << "the shell gives the shortcut an icon";
    icon = DrawnIcon(images, info.iIcon, GetSystemMetrics(SM_CYSMICON));
    ASSERT_NE(std::count(icon.begin(), icon.end(), GetSysColor(COLOR_WINDOW)), static_cast<long>(icon.size()))
        << "an icon that shows";
  }
  RECT Row(int index) {
    RECT row{};
    EXPECT_NE(
        SendMessageW(box().match_list(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)),
        LB_ERR);
    return row;
  }
  // Where the list draws a row's icon: after the margin, in the middle of its place and of the row.
  RECT IconPlace(const RECT& row) {
    const int size = GetSystemMetrics(SM_CYSMICON);
    const UINT dpi = box().dpi();
    const int left =
        row.left + win32::ToPixels(kCmdLine.match_margin, dpi) + (win32::ToPixels(kCmdLine.match_icon, dpi) - size) / 2;
    const int top = row.top + (row.bottom - row.top - size) / 2;
    return {left, top, left + size, top + size};
  }
  // The left half of a row after its icon's place: where its entry starts.
  RECT TextPlace(const RECT& row) {
    const UINT dpi = box().dpi();
    const int left =
        row.left + 2 * win32::ToPixels(kCmdLine.match_margin, dpi) + win32::ToPixels(kCmdLine.match_icon, dpi);
    return {left, row.top, row.right / 2, row.bottom};
  }
  bool ShowsIcon(int index, const std::vector<COLORREF>& icon) {
    return ShownPixels(box().match_list(), IconPlace(Row(index))) == icon;
  }
};

TEST_F(ListIconTest, ShowsAShortcutWithItsIconAndItsKind) {
  const fs::path shortcut = folders_.user() / L"Icon Recorder.lnk";
  std::vector<COLORREF> icon;
  ASSERT_NO_FATAL_FAILURE(MakeShortcutWithIcon(shortcut, icon));

  Type(L"icon rec");
  ASSERT_TRUE(PumpUntil([&] { return Shown() == std::vector<std::string>{"Icon Recorder"}; }))
      << testing::PrintToString(Shown());
  const HWND list = box().match_list();
  // The icon comes from the shell after the list is shown.
  EXPECT_TRUE(PumpUntil([&] { return ShowsIcon(0, icon); })) << "the shortcut's icon beside its name";
  const RECT row = Row(0);
  // The kind's word is drawn at the right of the row: not all of it is the background.
  const RECT word{row.right - row.right / 4, row.top, row.right, row.bottom};
  const std::vector<COLORREF> word_pixels = ShownPixels(list, word);
  EXPECT_NE(std::count(word_pixels.begin(), word_pixels.end(), GetSysColor(COLOR_WINDOW)),
            static_cast<long>(word_pixels.size()));

  IAccessible* object = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(list, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&object)),
            S_OK);
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = 1;
  BSTR name = nullptr;
  BSTR value = nullptr;
  EXPECT_EQ(object->get_accName(child, &name), S_OK);
  EXPECT_EQ(object->get_accValue(child, &value), S_OK);
  EXPECT_EQ(std::wstring(name != nullptr ? name : L""), L"Icon Recorder");
  EXPECT_EQ(std::wstring(value != nullptr ? value : L""), L"app") << "its kind";
  SysFreeString(name);
  SysFreeString(value);
  object->Release();
}

// A key that brings new applications shows them at once: a row is drawn without the
// icon the shell has not given yet, its entry where it is with the icon, and the icon
// comes after, from the message loop.
TEST_F(ListIconTest, ShowsTheRowsAtOnceAndTheirIconsAfter) {
  const fs::path shortcut = folders_.user() / L"Icon Recorder.lnk";
  std::vector<COLORREF> icon;
  ASSERT_NO_FATAL_FAILURE(MakeShortcutWithIcon(shortcut, icon));
  // Straight to the window, as the box does for a key, and painted without the loop.
  box().ShowMatchKinds({MatchKind::Application, MatchKind::Program});
  box().ShowMatchIcons({win32::Narrow(shortcut.wstring()), ""});
  box().ShowMatches({"Icon Recorder", "Icon Recorder"}, -1);
  const HWND list = box().match_list();
  ASSERT_NE(list, nullptr);
  UpdateWindow(list);
  const std::vector<COLORREF> blank(icon.size(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ShownPixels(list, IconPlace(Row(0))), blank) << "no icon yet";
  const std::vector<COLORREF> text = ShownPixels(list, TextPlace(Row(0)));
  EXPECT_NE(std::count(text.begin(), text.end(), GetSysColor(COLOR_WINDOW)), static_cast<long>(text.size()))
      << "the entry is drawn";
  EXPECT_EQ(ShownPixels(list, TextPlace(Row(1))), text) << "where the entry of a row with no icon is";

  EXPECT_TRUE(PumpUntil([&] { return ShowsIcon(0, icon); })) << "the icon arrives";
  EXPECT_EQ(ShownPixels(list, TextPlace(Row(0))), text) << "the entry stays where it was";
  EXPECT_EQ(ShownPixels(list, IconPlace(Row(1))), blank) << "a program shows no icon";
}

}  // namespace
}  // namespace quorvast::testing_support
