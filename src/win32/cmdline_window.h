// The box on Windows: a borderless popup holding the edit control Text1 and, out
// of sight to its right, the default button Command1 that Enter activates.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "platform/cmdline_view.h"
#include "win32/dpi.h"
#include "win32/handles.h"
#include "win32/match_list_window.h"
#include "win32/registered_hotkey.h"

namespace quorvast::win32 {

inline constexpr int kText1Id = 1000;
inline constexpr int kCommand1Id = 1001;
inline constexpr wchar_t kCmdLineClass[] = L"QuorvastCmdLine";
// The program's icon among its resources (quorvast.rc).
inline constexpr int kProgramIconId = 1;

class CmdLineWindow final : public CmdLineView {
 public:
  // Registers nothing: `window_class` must be registered with WindowProc<CmdLineWindow>.
  // What a screen reader calls the box and its list is in the language of `catalogue`.
  CmdLineWindow(CmdLineEvents& events, HWND owner, const wchar_t* window_class, const DpiSupport& dpi_support,
                const Catalogue* catalogue);
  ~CmdLineWindow() override;
  CmdLineWindow(const CmdLineWindow&) = delete;
  CmdLineWindow& operator=(const CmdLineWindow&) = delete;

  std::string Text() const override;
  void SetText(std::string_view text) override;
  void SetTextEnabled(bool enabled) override;
  bool IsTextEnabled() const override;
  void SetTextColours(Colour fore, Colour back) override;
  // At the screen's scale, the system DPI, wherever the window is.
  TwipPoint Position() const override;
  void MoveTo(TwipPoint top_left) override;
  TwipSize Size() const override;
  void Show() override;
  void BeginMouseMove() override;
  bool ClaimHotkey(const Hotkey& key) override;
  // Posts WM_CLOSE to the box; closes at once when the queue refuses it.
  void RequestClose() override;
  void SetTextCaretAtEnd(std::string_view text) override;
  void ShowMatchKinds(const std::vector<MatchKind>& kinds) override;
  void ShowMatchIcons(const std::vector<std::string>& icons) override;
  void ShowMatches(const std::vector<std::string>& entries, int selected) override;

  HWND hwnd() const { return hwnd_; }
  HWND text1() const { return text1_; }
  HWND command1() const { return command1_; }
  // The completion list's own window, once it has been shown.
  HWND match_list() const { return match_list_.hwnd(); }
  UINT dpi() const { return dpi_; }
  // Brings the box to the front with the keyboard focus in it; while a dialog of the
  // box's is open (the box is disabled), that dialog instead. True when it was the box.
  bool Activate();

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Text1Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR self);
  LRESULT OnText1Message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // The keys of recall and of the completion list; nothing for what goes on as before.
  std::optional<LRESULT> OnListMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  bool CaretAtEnd() const;
  void CreateControls();
  std::wstring WideText() const;
  // Sizes the window and its controls for dpi_.
  void LayOut();
  // The controls alone, with the message font at dpi_; the window keeps its size.
  void LayOutControls();
  // The application's icon at dpi_, big and small, for Alt+Tab and Task View: set
  // once the box has painted (under Wine each icon goes to the X server), and again at
  // each change of DPI.
  void SetIcons();
  LRESULT OnColourText1(HDC dc);
  void OnCommand(WPARAM wparam);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void OnSettingChange(WPARAM setting);
  // The box to the front with all its text selected.
  void OnHotkey();
  // Ctrl+Backspace and Ctrl+A, which the edit control does not know: true when
  // `message` was one of them, or the character that it leaves behind.
  bool OnEditingKey(UINT message, WPARAM wparam);
  void DeleteWordBeforeCaret();

  CmdLineEvents& events_;
  const DpiSupport& dpi_support_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;  // the window's own, followed on WM_DPICHANGED
  HWND text1_ = nullptr;
  HWND command1_ = nullptr;
  UniqueGdiObject font_;
  UniqueIcon big_icon_;  // the window keeps no copy of the icons it is given
  UniqueIcon small_icon_;
  Colour fore_ = kWindowTextColour;
  Colour back_ = kWindowColour;
  UniqueGdiObject back_brush_;                // only for an RGB background; system brushes are not owned
  std::unique_ptr<RegisteredHotkey> hotkey_;  // freed before the window goes
  std::string text1_name_;                    // what a screen reader calls the box
  MatchListWindow match_list_;
  bool setting_text_ = false;  // the box's own change of its text is no edit of the user's
  bool swallow_char_ = false;  // the character of a key the list took
  bool painted_once_ = false;
};

}  // namespace quorvast::win32
