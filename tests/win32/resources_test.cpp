// What quorvast.exe carries besides its code: the version, the manifest and the icon.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

// Opens the built program as a data file, without running it, and checks the resources inside. The
// fixture loads the module before each test and keeps it until the test ends; the manifest and
// icon tests look resources up through it, while the version test reads the file by its path. The
// icon test goes from the group directory to the images it names by id. The deleters here hand the
// module and icon handles back when their owners go.
struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

struct IconFree {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconFree>;

// An icon group as it lies in the resources (the .ico's directory, with resource ids).
#pragma pack(push, 2)
struct GroupIconEntry {
  BYTE width;  // 0 for 256
  BYTE height;
  BYTE colour_count;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
#pragma pack(pop)

class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = BuiltProgram(L"quorvast.exe").wstring();
    module_.reset(LoadLibraryExW(program_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module_) << "cannot load " << Narrow(program_);
  }

  // The view points into the loaded module, without a copy, so it holds only while module_ does. A
  // resource that is not found gives an empty view.
  std::string_view Resource(LPCWSTR type, LPCWSTR name) const {
    const HRSRC found = FindResourceW(module_.get(), name, type);
    if (!found) return {};
    const HGLOBAL loaded = LoadResource(module_.get(), found);
    if (!loaded) return {};
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module_.get(), found)};
  }

  // Cuts each wide character down to one char, so only ASCII comes through intact; used for
  // failure messages.
  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

  std::wstring program_;
  UniqueModule module_;
};

TEST_F(ProgramResources, CarryTheProjectVersion) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program_.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program_.c_str(), 0, size, info.data()));

  // VerQueryValueW gives pointers into info, so the buffer must outlive them.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  // MAKELONG takes the low word first: major 1 is the high word and minor 2 the low one, which
  // makes 1.2.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(2, 1));

  for (const wchar_t* key :
       {L"\\StringFileInfo\\040904B0\\FileVersion", L"\\StringFileInfo\\040904B0\\ProductVersion"}) {
    wchar_t* text = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&text), &length)) << Narrow(key);
    EXPECT_STREQ(text, L"1.2") << Narrow(key);
  }
}

TEST_F(ProgramResources, CarryTheManifestWithTheProjectVersion) {
  const std::string_view manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find(R"(name="Quorvast" version="1.2.0.0")"), std::string_view::npos) << manifest;
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string_view::npos);
}

TEST_F(ProgramResources, CarryTheIconAtEverySizeTheDesktopAsksFor) {
  const std::string_view group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
  ASSERT_GE(group.size(), sizeof(GroupIconHeader));
  GroupIconHeader header{};
  std::memcpy(&header, group.data(), sizeof(header));
  // The directory must be exactly header plus entries, so the copies below stay inside it: eight
  // entries make 6 + 8 * 14 = 118 bytes.
  ASSERT_EQ(group.size(), sizeof(header) + header.count * sizeof(GroupIconEntry));

  std::set<int> sizes;
  for (WORD i = 0; i < header.count; ++i) {
    GroupIconEntry entry{};
    std::memcpy(&entry, group.data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
    const int size = entry.width == 0 ? 256 : entry.width;
    // Compares the raw bytes, so a 256 pixel image passes as 0 and 0.
    EXPECT_EQ(entry.width, entry.height);
    sizes.insert(size);
    // Each image is there and makes an icon of its size.
    const std::string_view image = Resource(RT_ICON, MAKEINTRESOURCEW(entry.id));
    // A missing image comes back empty and stops the test here, before an icon is made from it.
    ASSERT_EQ(image.size(), entry.bytes) << size << " px";
    const UniqueIcon icon(CreateIconFromResourceEx(reinterpret_cast<BYTE*>(const_cast<char*>(image.data())),
                                                   static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size,
                                                   LR_DEFAULTCOLOR));
    EXPECT_TRUE(icon) << size << " px";
  }
  // A set, so a size that occurs twice in the group counts once.
  EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

}  // namespace
}  // namespace quorvast::testing_support
