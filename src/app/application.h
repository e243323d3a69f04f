// The program: the main window on the toolkit the build links.
#pragma once

namespace quorvast {

class Toolkit;

// Runs the box until the process ends; returns the exit code.
int RunApplication(Toolkit& toolkit);

}  // namespace quorvast
