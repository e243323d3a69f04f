#include "win32/store_apps.h"

#include <objbase.h>
#include <shlguid.h>

#include <string>

#include "command/applications.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

// Vista's: looked up, as the program starts on systems without it.
using CreateItemFromParsingName = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);

}  // namespace

StoreApplicationsReader::StoreApplicationsReader() {
  apartment_.Enter();
  const auto create = shell_.Find<CreateItemFromParsingName>("SHCreateItemFromParsingName");
  free_memory_ = ole32_.Find<FreeTaskMemory>("CoTaskMemFree");
  IShellItem* folder = nullptr;
  if (create == nullptr || free_memory_ == nullptr ||
      FAILED(create(L"shell:AppsFolder", nullptr, __uuidof(IShellItem), reinterpret_cast<void**>(&folder)))) {
    return;
  }
  if (FAILED(folder->BindToHandler(nullptr, BHID_EnumItems, __uuidof(IEnumShellItems),
                                   reinterpret_cast<void**>(&items_)))) {
    items_ = nullptr;
  }
  folder->Release();
}

StoreApplicationsReader::~StoreApplicationsReader() {
  if (items_ != nullptr) items_->Release();  // before COM and the shell go
}

bool StoreApplicationsReader::ReadOne() {
  IShellItem* item = nullptr;
  if (items_ == nullptr || count_ == kMostAppsFolderItems || items_->Next(1, &item, nullptr) != S_OK ||
      item == nullptr) {
    if (items_ != nullptr) items_->Release();
    items_ = nullptr;
    return false;
  }
  ++count_;
  // Empty when the item has none.
  const auto name_of = [&](SIGDN kind) {
    wchar_t* name = nullptr;
    if (FAILED(item->GetDisplayName(kind, &name))) return std::string();
    std::string narrow = Narrow(name);
    free_memory_(name);
    return narrow;
  };
  // Its parsing name within the folder: a Store application's is its id.
  AddStoreApplication(applications_, name_of(SIGDN_NORMALDISPLAY), name_of(SIGDN_PARENTRELATIVEPARSING));
  item->Release();
  return true;
}

std::vector<Application> StoreApplications() {
  StoreApplicationsReader reader;
  while (reader.ReadOne()) {
  }
  return std::move(reader.applications());
}

}  // namespace quorvast::win32
