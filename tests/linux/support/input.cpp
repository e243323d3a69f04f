/*
 * Turns each call into a run of xdotool on the stored display. The public methods build argument
 * lists, and Xdotool puts the program's name in front and expects exit status 0. A failed run is
 * noted as a test failure without stopping the test.
 */
#include "support/input.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace quorvast::testing_support {

void Input::Xdotool(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), "xdotool");
  EXPECT_EQ(Run(arguments, {{"DISPLAY", display_}}), 0) << "xdotool " << arguments.at(1);
}

void Input::Type(const std::string& text, int delay_ms) const {
  // The "--" ends the options, so a text such as "-5" is typed and not taken for one.
  Xdotool({"type", "--delay", std::to_string(delay_ms), "--", text});
}

void Input::Keys(const std::vector<std::string>& keys) const {
  std::vector<std::string> arguments{"key", "--delay", "5", "--"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Xdotool(arguments);
}

void Input::MoveTo(int x, int y) const { Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

void Input::Click(int button) const { Xdotool({"click", std::to_string(button)}); }

void Input::DoubleClick(int button) const {
  Xdotool({"click", "--repeat", "2", "--delay", "50", std::to_string(button)});
}

void Input::Press(int button) const { Xdotool({"mousedown", std::to_string(button)}); }

void Input::Release(int button) const { Xdotool({"mouseup", std::to_string(button)}); }

}  // namespace quorvast::testing_support
