// The screen, in twips at one scale for the whole screen.
#pragma once

#include "values/design.h"

namespace quorvast {

class Screen {
 public:
  // The primary screen's size.
  virtual TwipSize ScreenSize() const = 0;
  // True when `area` overlaps at least one monitor.
  virtual bool IsOnAnyMonitor(TwipRect area) const = 0;

 protected:
  ~Screen() = default;
};

}  // namespace quorvast
