#include "win32/store_apps.h"

#include <objbase.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <string>

#include "command/applications.h"
#include "win32/com_apartment.h"
#include "win32/handles.h"
#include "win32/system_library.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

template <typename Interface>
struct ComTraits {
  static Interface* Invalid() { return nullptr; }
  static void Free(Interface* object) { object->Release(); }
};
template <typename Interface>
using UniqueCom = Unique<Interface*, ComTraits<Interface>>;

// Vista's: looked up, as the program starts on systems without it.
using CreateItemFromParsingName = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
using FreeTaskMemory = decltype(&CoTaskMemFree);

// Empty when the item has none.
std::string NameOf(IShellItem& item, SIGDN kind, FreeTaskMemory free_memory) {
  wchar_t* name = nullptr;
  if (FAILED(item.GetDisplayName(kind, &name))) return {};
  std::string narrow = Narrow(name);
  free_memory(name);
  return narrow;
}

}  // namespace

std::vector<Application> StoreApplications() {
  std::vector<Application> applications;
  ComApartment apartment;
  apartment.Enter();
  SystemLibrary shell(kShell32);
  SystemLibrary ole32(L"ole32.dll");
  const auto create = shell.Find<CreateItemFromParsingName>("SHCreateItemFromParsingName");
  const auto free_memory = ole32.Find<FreeTaskMemory>("CoTaskMemFree");
  IShellItem* folder_item = nullptr;
  if (create == nullptr || free_memory == nullptr ||
      FAILED(create(L"shell:AppsFolder", nullptr, __uuidof(IShellItem), reinterpret_cast<void**>(&folder_item)))) {
    return applications;
  }
  const UniqueCom<IShellItem> folder(folder_item);
  IEnumShellItems* items_enum = nullptr;
  if (SUCCEEDED(folder.get()->BindToHandler(nullptr, BHID_EnumItems, __uuidof(IEnumShellItems),
                                            reinterpret_cast<void**>(&items_enum)))) {
    const UniqueCom<IEnumShellItems> items(items_enum);
    IShellItem* next = nullptr;
    for (std::size_t count = 0; count < kMostAppsFolderItems && items.get()->Next(1, &next, nullptr) == S_OK; ++count) {
      const UniqueCom<IShellItem> item(next);
      // Its parsing name within the folder: a Store application's is its id.
      AddStoreApplication(applications, NameOf(*item.get(), SIGDN_NORMALDISPLAY, free_memory),
                          NameOf(*item.get(), SIGDN_PARENTRELATIVEPARSING, free_memory));
    }
  }
  return applications;
}

}  // namespace quorvast::win32
