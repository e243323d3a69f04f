// The box's window as the platform makes it: what it tells its handlers, what the
// box does with it, and the one service that makes it. Nothing here names a
// system type.
//
// Text crossing the platform's interfaces is UTF-8. Positions and sizes are in
// twips; each implementation lays a window's design out at the window's own DPI, and
// converts positions and extents on the screen at one scale for the whole screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "values/colour.h"
#include "values/design.h"
#include "values/hotkey.h"
#include "values/match_kind.h"

namespace quorvast {

enum class MouseButton { Left, Right, Middle };

// The keys that recall lines and move through the completion list. Right counts
// only at the end of the text.
// Remove is Shift+Delete, which forgets the selected line.
enum class ListKey { Up, Down, Tab, RightAtEnd, Escape, Remove };

// What the main window tells its handlers. A handler may end the process.
class CmdLineEvents {
 public:
  virtual void OnRun(const std::string& text) = 0;   // Enter in the box, with its text
  virtual void OnMouseDown(MouseButton button) = 0;  // a press over the box
  virtual void OnMenuKey() = 0;                      // the menu key or Shift+F10
  virtual void OnCloseRequest() = 0;                 // any request to close the window
  virtual void OnSessionEnd() = 0;                   // log-off or shut-down ends the process
  // Ctrl+Shift+Enter in the box, with its text: run it as an administrator.
  virtual void OnRunElevated(const std::string& text) = 0;
  // Ctrl+Enter in the box, with its text: run it in a terminal that stays open.
  virtual void OnRunInTerminal(const std::string& text) = 0;

  // Recall and the completion list under the box.
  virtual void OnTextEdited(const std::string& text) = 0;  // the user changed the box's text
  virtual bool OnListKey(ListKey key) = 0;                 // true when it took the key
  virtual void OnMatchClicked(int index) = 0;              // a click on the list's entry `index`
  virtual void OnBoxLeft() = 0;                            // the keyboard focus left the box
  virtual void OnFirstPainted() = 0;                       // the box has been painted, once
 protected:
  ~CmdLineEvents() = default;
};

class CmdLineView {
 public:
  virtual ~CmdLineView() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
  // Enabling the box again also gives it the keyboard focus back.
  virtual void SetTextEnabled(bool enabled) = 0;
  virtual bool IsTextEnabled() const = 0;
  // Colours are applied at once; invalid colours are ignored.
  virtual void SetTextColours(Colour fore, Colour back) = 0;
  virtual TwipPoint Position() const = 0;
  virtual void MoveTo(TwipPoint top_left) = 0;
  virtual TwipSize Size() const = 0;
  // Shows the window and puts the keyboard focus in the box.
  virtual void Show() = 0;
  // Lets the mouse move the window as if by its caption; returns when the move ends,
  // or once the window manager has taken the move over.
  virtual void BeginMouseMove() = 0;
  // From now on `key`, pressed anywhere on the desktop, brings the box to the front
  // with the focus in it and all its text selected (once it is shown). False, with no
  // key held, when the system refuses the key: another program holds it. A new claim
  // gives up the key claimed before; the box gives its key up when it is destroyed.
  virtual bool ClaimHotkey(const Hotkey& key) = 0;
  // Asks the box to close as a request to close the window does (OnCloseRequest),
  // once the handler running now has returned to the event loop.
  virtual void RequestClose() = 0;
  // Replaces the text with the caret at its end, as recalling a line does.
  virtual void SetTextCaretAtEnd(std::string_view text) = 0;
  // The drop-down list under the box: `entries`, the one at `selected` marked (-1:
  // none), at most a screenful; hidden when there are none. It never takes the focus.
  virtual void ShowMatches(const std::vector<std::string>& entries, int selected) = 0;
  // What each entry of the next ShowMatches is, which the list may mark beside it.
  virtual void ShowMatchKinds(const std::vector<MatchKind>& kinds) { static_cast<void>(kinds); }
  // The icon of each entry of the next ShowMatches (Match::icon; empty: none), which
  // the list may draw beside it.
  virtual void ShowMatchIcons(const std::vector<std::string>& icons) { static_cast<void>(icons); }
};

// Makes the box. There is one: the menu, the dialogs and the shell act on its behalf.
class CmdLineViews {
 public:
  virtual std::unique_ptr<CmdLineView> CreateCmdLine(CmdLineEvents& events) = 0;

 protected:
  ~CmdLineViews() = default;
};

}  // namespace quorvast
