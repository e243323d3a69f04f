// What the windows take from the windowing system. The build links exactly one
// implementation (platform/win32 on Windows); nothing here names a system type.
//
// Text crossing these interfaces is UTF-8. Positions and sizes are in twips; each
// implementation lays a window's design out at the window's own DPI, and converts
// positions and extents on the screen at one scale for the whole screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/completion_sources.h"
#include "platform/shell.h"
#include "values/colour.h"
#include "values/design.h"
#include "values/edition_texts.h"
#include "values/hotkey.h"

namespace quorvast {

enum class MouseButton { Left, Right, Middle };

// Where a popup menu opens: at the mouse pointer, or at the box (from the keyboard).
enum class MenuAnchor { Mouse, Box };

// ---- The main window -------------------------------------------------------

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
  // Replaces the text with the caret at its end, as recalling a line does.
  virtual void SetTextCaretAtEnd(std::string_view text) = 0;
  // The drop-down list under the box: `entries`, the one at `selected` marked (-1:
  // none), at most a screenful; hidden when there are none. It never takes the focus.
  virtual void ShowMatches(const std::vector<std::string>& entries, int selected) = 0;
};

// ---- The history window ----------------------------------------------------

class HistoryEvents {
 public:
  // A double-click on an entry, or Enter on the selected one.
  virtual void OnEntryDoubleClicked() = 0;
  // The user closed the window (its close box, or Escape). The handler may destroy
  // the view at once.
  virtual void OnCloseRequest() = 0;

 protected:
  ~HistoryEvents() = default;
};

class HistoryView {
 public:
  virtual ~HistoryView() = default;  // destroys the window with its entries
  virtual void Append(std::string_view line) = 0;
  virtual int Count() const = 0;
  // The entry at `index`, or empty text outside 0..Count()-1.
  virtual std::string EntryAt(int index) const = 0;
  // The selected entry's index, or -1 when none is selected.
  virtual int SelectedIndex() const = 0;
  // Shows the window, modeless, and brings it to the front.
  virtual void Show() = 0;
};

// ---- The menu holder -------------------------------------------------------

struct MenuItemDesign {
  int id = 0;  // 0 for a separator
  std::string_view caption;
};

class PopupMenuView {
 public:
  virtual ~PopupMenuView() = default;
  // Shows the menu on behalf of the box and returns the id of the picked item, or 0
  // when the menu was dismissed. Returns only when the menu has closed.
  virtual int Track(MenuAnchor anchor) = 0;
};

// ---- Modal dialogs: one seam, so that tests can script them ---------------

// Both are modal to the box once there is one, and give it the focus back when they
// close.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal message box with only an OK button and no icon, titled with the
  // application title. Returns when it is dismissed.
  virtual void ShowMessage(std::string_view text) = 0;
  // The system's colour chooser, modal, opened with `initial` selected and the
  // custom colours shown; the custom colours the user defines are kept for the run.
  // Nothing when the user cancels or the dialog fails.
  virtual std::optional<Colour> ChooseColour(Colour initial) = 0;
};

// ---- The application and the screen ---------------------------------------

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // The box. There is one: the menu, the dialogs and the shell act on its behalf.
  virtual std::unique_ptr<CmdLineView> CreateCmdLine(CmdLineEvents& events) = 0;
  // Created hidden, with its top-left corner at `top_left`.
  virtual std::unique_ptr<HistoryView> CreateHistory(TwipPoint top_left, HistoryEvents& events) = 0;
  // The box's menu, for the box made by CreateCmdLine; null before there is one.
  virtual std::unique_ptr<PopupMenuView> CreateMenuHolder(std::span<const MenuItemDesign> items) = 0;

  virtual Dialogs& dialogs() = 0;
  virtual Shell& shell() = 0;
  virtual CompletionSources& completion_sources() = 0;

  // This edition's own words, where the editions differ.
  virtual const EditionTexts& edition_texts() const = 0;

  // The folder that holds the running program, as UTF-8.
  virtual std::string ProgramDirectory() const = 0;
  // The user's own folder for the program's settings, as UTF-8, whether or not it
  // exists yet; empty when the system does not say where the user's folders are.
  virtual std::string UserSettingsDirectory() const = 0;
  // The user's own folder for what the program keeps of its use (the lines run),
  // when its settings are in the user's folder: UTF-8, whether or not it exists yet;
  // the settings' own folder where the system keeps no such things apart. Empty
  // when the system does not say where the user's folders are.
  virtual std::string UserStateDirectory() const = 0;
  // The primary screen's size.
  virtual TwipSize ScreenSize() const = 0;
  // True when `area` overlaps at least one monitor.
  virtual bool IsOnAnyMonitor(TwipRect area) const = 0;

  // Claims the right to be the one running copy. False when another copy holds it.
  virtual bool ClaimSingleCopy() = 0;
  // Brings the box of the copy already running to the front, focus in it. False
  // when no running copy's window was found.
  virtual bool ActivateRunningCopy() = 0;

  // Runs the event loop until the process ends.
  virtual int RunEventLoop() = 0;
  // Ends the process at once, closing every window without its close step.
  virtual void EndProcess() = 0;
};

// The toolkit of the platform that the build links.
std::unique_ptr<Toolkit> CreateToolkit();

}  // namespace quorvast
