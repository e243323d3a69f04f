#include "win32/com_apartment.h"

#include <objbase.h>

namespace quorvast::win32 {

ComApartment::~ComApartment() {
  if (!started_) return;
  if (const auto end_com = ole32_.Find<decltype(&CoUninitialize)>("CoUninitialize")) end_com();
}

void ComApartment::Enter() {
  if (tried_) return;
  tried_ = true;
  const auto start_com = ole32_.Find<decltype(&CoInitializeEx)>("CoInitializeEx");
  started_ = start_com != nullptr && SUCCEEDED(start_com(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

}  // namespace quorvast::win32
