#include "win32/accessibility.h"

#include "win32/text.h"

namespace quorvast::win32 {

HWND CreateHiddenLabel(HWND parent, std::string_view name) {
  // No WS_VISIBLE: nothing shows, and the label takes no click and no key.
  return CreateWindowExW(0, L"STATIC", Widen(name).c_str(), WS_CHILD | SS_LEFT, 0, 0, 0, 0, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

void AnnounceListEntry(HWND list, int index) {
  if (index < 0) return;
  // Child ids count the entries from 1; 0 is the list itself.
  const LONG child = index + 1;
  NotifyWinEvent(EVENT_OBJECT_SELECTION, list, OBJID_CLIENT, child);
  NotifyWinEvent(EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, child);
}

void AnnounceFocus(HWND control) {
  if (control != nullptr) NotifyWinEvent(EVENT_OBJECT_FOCUS, control, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceShown(HWND window, bool shown) {
  NotifyWinEvent(shown ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, window, OBJID_WINDOW, CHILDID_SELF);
}

}  // namespace quorvast::win32
