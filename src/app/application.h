// The program: the main window on the toolkit the build links.
#pragma once

namespace quorvast {

struct BoxServices;
class Files;
class Toolkit;

// The services of `toolkit` that the box and its windows take.
BoxServices ServicesOf(Toolkit& toolkit);

// Runs the box on `toolkit`, its settings file reached through `files`, until the
// process ends; returns the exit code.
int RunApplication(Toolkit& toolkit, const Files& files);

}  // namespace quorvast
