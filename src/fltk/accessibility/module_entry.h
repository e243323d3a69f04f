// The link between the program and its screen-reader module (a shared object loaded
// only when a screen reader runs), built with the program from the same sources.
#pragma once

#include "fltk/accessibility/notifier.h"

namespace quorvast::fltk {

// The module's objects: the windows' calls reach them once the module is loaded.
class AccessibilityModule : public AccessibilityNotifier {
 public:
  // Ends the module's link to the screen reader: called before the module is unloaded.
  virtual void Close() = 0;
};

// The one symbol the module exports: starts its link to the accessibility bus; null
// when that fails. The module's object lives until Close.
extern "C" {
using OpenAccessibilityModule = AccessibilityModule* (*)();
inline constexpr const char* kOpenAccessibilityModule = "quorvast_open_accessibility";
inline constexpr const char* kAccessibilityModuleFile = "quorvast-accessibility.so";
}

}  // namespace quorvast::fltk
