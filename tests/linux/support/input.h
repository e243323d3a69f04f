// Real input through the XTEST extension, as from a keyboard and a mouse (xdotool).
// Each call returns when the server has the events; the box still has to read them.
#pragma once

#include <string>
#include <vector>

namespace quorvast::testing_support {

class Input {
 public:
  explicit Input(std::string display) : display_(std::move(display)) {}

  // A key every `delay_ms` milliseconds: 12 is a fast typist's burst.
  void Type(const std::string& text, int delay_ms = 5) const;
  // Key names as xdotool knows them: "Return", "Escape", "shift+F10", "Menu", "Down".
  void Keys(const std::vector<std::string>& keys) const;
  void MoveTo(int x, int y) const;
  void Click(int button) const;
  void DoubleClick(int button) const;
  void Press(int button) const;
  void Release(int button) const;

 private:
  void Xdotool(std::vector<std::string> arguments) const;

  std::string display_;
};

}  // namespace quorvast::testing_support
