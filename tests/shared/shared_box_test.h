// The fixture of the behaviour tests that both editions share: a box of this
// platform (see box_driver.h) for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/box_driver.h"

namespace quorvast::testing_support {

class SharedBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { driver_ = StartBox(); }

  BoxDriver& box() { return *driver_; }
  CmdLine& cmdline() { return driver_->cmdline(); }
  std::string BoxText() { return cmdline().view().Text(); }
  // The history window's entries; none while there is no window.
  std::vector<std::string> HistoryEntries() {
    std::vector<std::string> entries;
    if (const HistoryView* view = cmdline().history().view()) {
      for (int i = 0; i < view->Count(); ++i) entries.push_back(view->EntryAt(i));
    }
    return entries;
  }
  // Where `twips` lie on this platform's screen.
  ScreenPoint OnScreen(TwipPoint twips) {
    return {TwipsToPixels(twips.left, driver_->dpi()), TwipsToPixels(twips.top, driver_->dpi())};
  }

 private:
  std::unique_ptr<BoxDriver> driver_;
};

}  // namespace quorvast::testing_support
