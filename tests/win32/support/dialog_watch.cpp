/*
 * Polls the top-level windows from a second thread and passes the first match to the callback; the
 * flag this sets is read only after the join, so it needs no lock.
 */
#include "support/dialog_watch.h"

#include <chrono>

namespace quorvast::testing_support {
namespace {

HWND ShownDialogOwnedBy(HWND owner) {
  HWND dialog = nullptr;
  while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) != nullptr) {
    if (GetWindow(dialog, GW_OWNER) == owner && IsWindowVisible(dialog)) return dialog;
  }
  return nullptr;
}

}  // namespace

// handled_ is declared before thread_, so it is already false when the thread starts.
DialogWatch::DialogWatch(HWND owner, std::function<void(HWND dialog)> handle)
    : thread_([this, owner, handle = std::move(handle)] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
          if (const HWND dialog = ShownDialogOwnedBy(owner)) {
            handle(dialog);
            handled_ = true;
            return;
          }
          Sleep(20);
        }
      }) {}

bool DialogWatch::Join() {
  if (thread_.joinable()) thread_.join();
  return handled_;
}

std::wstring ControlText(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return {};
  wchar_t text[512] = L"";
  // The count includes the terminating null, so at most 511 characters come back.
  SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

}  // namespace quorvast::testing_support
