// The completion list on Windows: a list box of its own, a popup owned by the box,
// shown under it (above it where the screen ends) without ever taking the focus.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/cmdline_view.h"
#include "win32/handles.h"
#include "win32/list_accessible.h"

namespace quorvast::win32 {

class MatchListWindow {
 public:
  // Made on the first Show; a click on an entry reaches `events`. `name` is what a
  // screen reader calls the list (kCmdLine's in the user's language).
  MatchListWindow(CmdLineEvents& events, std::string_view name) : events_(events), name_(name), accessibility_(name) {}
  ~MatchListWindow();
  MatchListWindow(const MatchListWindow&) = delete;
  MatchListWindow& operator=(const MatchListWindow&) = delete;

  // Shows `entries` under `box`, the one at `selected` marked; hides the list when
  // there are none. Screen readers are told when it shows or hides and when the
  // marked entry changes, and that the focus is in the box again when the list hides
  // after an entry was told of. The list takes `font` when it is made; later, the box
  // sets it.
  void Show(HWND box, const std::vector<std::string>& entries, int selected, HFONT font);
  bool shown() const { return list_ && IsWindowVisible(list_.get()) != FALSE; }
  HWND hwnd() const { return list_.get(); }

 private:
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR self);
  void Create(HWND box);
  // Under the box, or above it when the list would leave the monitor's work area.
  void Place(HWND box, int rows);

  CmdLineEvents& events_;
  std::string name_;
  UniqueWindow list_;
  std::vector<std::string> shown_;  // what the list holds
  int announced_ = -1;              // the entry screen readers were last told of
  ListAccessibility accessibility_;
};

}  // namespace quorvast::win32
