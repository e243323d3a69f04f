// What a screen reader learns of the windows: names that the screen never shows, and
// the completion list's moves, which happen while the keyboard focus stays in the box.
#pragma once

#include <windows.h>

#include <string_view>

namespace quorvast::win32 {

// A hidden label holding `name`, for the control that `parent` creates next: the
// system's accessibility layer names a control after the label just before it in
// the window's order, visible or not. Null when it cannot be made (the control then
// goes unnamed).
HWND CreateHiddenLabel(HWND parent, std::string_view name);

// Tells screen readers that entry `index` (from 0) of the list box `list` is the
// selected one and the one to read, as if it had the focus. Nothing for an index < 0.
void AnnounceListEntry(HWND list, int index);

// Tells screen readers that `control` has the focus (again); nothing for null.
void AnnounceFocus(HWND control);

// Tells screen readers that `window` was shown or hidden.
void AnnounceShown(HWND window, bool shown);

}  // namespace quorvast::win32
