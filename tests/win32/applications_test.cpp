// The Start menu's shortcuts on the real Win32 box under Wine: shortcuts made here with
// the shell's own IShellLinkW in the user's and the common Programs folders, found by
// their names in the list and opened through the shell as Explorer opens them.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <fstream>

#include "support/box_fixture.h"
#include "win32/start_menu.h"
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
  const win32::StartMenuRead read = win32::ReadStartMenu(folders, std::nullopt);
  ASSERT_TRUE(read.applications);
  std::vector<std::string> names;
  for (const Application& application : *read.applications) {
    names.push_back(application.name);
    EXPECT_EQ(application.line.find(' '), std::string::npos) << application.line;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Gemeinsamer Rekorder", "Recorder Tool", "Uninstall Recorder Tool"}))
      << "the broken one is passed over, the user's hides the common one of its name";
  EXPECT_FALSE(win32::ReadStartMenu(folders, read.stamp).applications) << "unchanged: not read again";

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

}  // namespace
}  // namespace quorvast::testing_support
