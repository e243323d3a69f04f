// The completion list as a screen reader reads it: the system's own accessible object
// for the list, with its name, and each entry answered as a child of its own (its text,
// its role, whether it is the selected one, and as its value the text that its item
// data points to, if any). Wine's own object reads a list box only as a whole.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "win32/com_apartment.h"
#include "win32/system_library.h"

namespace quorvast::win32 {

class ListAccessibility {
 public:
  // `name` is what a screen reader calls the list; the thread enters `com` at the
  // first question.
  ListAccessibility(std::string_view name, ComApartment& com);

  // The answer of the list box `list` to WM_GETOBJECT: the list's object for the
  // client area, 0 for any other object or when the system's accessibility layer is
  // missing (the list box then answers as it would).
  LRESULT Answer(HWND list, WPARAM wparam, LPARAM lparam);

 private:
  std::wstring name_;
  SystemLibrary oleacc_;    // loaded when a screen reader first asks, kept for the run
  SystemLibrary oleaut32_;  // for the texts handed to a screen reader, found at its first question
  // The object is handed over through COM, which needs the thread in an apartment
  // before any line has run (the shell enters one at the first): entered at the first
  // question.
  ComApartment& com_;
};

}  // namespace quorvast::win32
