// The completion list on Windows: a list box of its own, a popup owned by the box,
// shown under it (above it where the screen ends) without ever taking the focus.
// It draws its entries itself: an application's icon at the left, the entry, and at
// the right the word for its kind, in the system's colours. The shell is slow to give
// an icon, so a row is drawn at once without the icon it has not got yet, and the
// icons are fetched one at a time while no key or click waits.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/cmdline_view.h"
#include "text/catalogue.h"
#include "values/match_kind.h"
#include "win32/com_apartment.h"
#include "win32/handles.h"
#include "win32/list_accessible.h"
#include "win32/system_library.h"

namespace quorvast::win32 {

class MatchListWindow {
 public:
  // Made on the first Show; a click on an entry reaches `events`. `name` is what a
  // screen reader calls the list (kCmdLine's in the user's language), and the kinds'
  // words are in the language of `catalogue`.
  MatchListWindow(CmdLineEvents& events, std::string_view name, const Catalogue* catalogue);
  ~MatchListWindow();
  MatchListWindow(const MatchListWindow&) = delete;
  MatchListWindow& operator=(const MatchListWindow&) = delete;

  // What each entry of the next Show is, and its icon's file (empty for none).
  void SetKinds(std::vector<MatchKind> kinds);
  void SetIcons(std::vector<std::string> icons);
  // Shows `entries` under `box`, the one at `selected` marked; hides the list when
  // there are none. Screen readers are told when it shows or hides and when the
  // marked entry changes, and that the focus is in the box again when the list hides
  // after an entry was told of. The list takes `font` at `dpi` when it is made;
  // later, the box sets it.
  void Show(HWND box, const std::vector<std::string>& entries, int selected, HFONT font, UINT dpi);
  // The font of the entries, and the rows' height at `dpi`.
  void SetFont(HFONT font, UINT dpi);
  // WM_DRAWITEM of the list, which its owner, the box, gets.
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  bool shown() const { return list_ && IsWindowVisible(list_.get()) != FALSE; }
  HWND hwnd() const { return list_.get(); }

 private:
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR self);
  void Create(HWND box);
  // Under the box, or above it when the list would leave the monitor's work area.
  void Place(HWND box, int rows);
  // The entry's icon in the system's image list of small icons, -1 for none, less
  // while it is not known yet; a file not asked of the shell yet waits for
  // FetchWaitingIcon.
  int IconOf(std::size_t entry);
  // The files not asked of the shell yet are forgotten: their rows are not shown any more.
  void DropWaitingIcons();
  // Asks the shell for the next waiting icon and draws its rows, unless input (or,
  // but on the timer, a painting) waits: then on the timer.
  void FetchWaitingIcon(bool on_timer);
  // A message for the next fetch, or the timer (`later`), which comes after the
  // input and the paintings.
  void ArmIconFetch(bool later);

  CmdLineEvents& events_;
  std::string name_;
  std::wstring kind_words_[4];  // by MatchKind; each entry's item data points to its kind's
  UniqueWindow list_;
  int margin_ = 0;  // in pixels at the list's DPI
  int icon_place_ = 0;
  std::vector<MatchKind> kinds_;    // of the entries shown, or to be shown next
  std::vector<std::string> icons_;  // likewise
  std::vector<std::string> shown_;  // what the list holds
  bool with_icons_ = false;         // some entry has an icon: the texts start after the icons' place
  struct FileIcon {
    std::string file;
    int icon;  // as IconOf's
  };
  std::vector<FileIcon> file_icons_;  // each file drawn, in the order drawn
  bool fetch_armed_ = false;          // a fetch message or timer is on its way
  HIMAGELIST images_ = nullptr;       // the system's, not owned
  int announced_ = -1;                // the entry screen readers were last told of
  // The shell's icons and the accessible object want the thread in an apartment.
  ComApartment com_;
  ListAccessibility accessibility_;
  SystemLibrary shell32_{kShell32};  // loaded at the first icon: not every box shows one
};

}  // namespace quorvast::win32
