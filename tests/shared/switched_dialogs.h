// The dialogs that a box takes when it is made: the platform's own until the test
// scripts them, the scripted ones from then on.
#pragma once

#include <optional>
#include <string_view>

#include "platform/dialogs.h"

namespace quorvast::testing_support {

class SwitchedDialogs final : public Dialogs {
 public:
  explicit SwitchedDialogs(Dialogs& real) : real_(real) {}

  // From now on `scripted` answers.
  void SwitchTo(Dialogs& scripted) { scripted_ = &scripted; }
  Dialogs& current() { return scripted_ != nullptr ? *scripted_ : real_; }

  void ShowMessage(std::string_view text) override { current().ShowMessage(text); }
  std::optional<Colour> ChooseColour(Colour initial) override { return current().ChooseColour(initial); }

 private:
  Dialogs& real_;
  Dialogs* scripted_ = nullptr;
};

}  // namespace quorvast::testing_support
