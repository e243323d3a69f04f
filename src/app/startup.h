// What the main window does before it first shows and when it closes.
#pragma once

namespace quorvast {

class CmdLine;
class Settings;
class Screen;
class SingleCopyClaim;

// Keeps the program to one copy: true when this is the only one. Otherwise brings
// the running copy's box forward and returns false; this copy must then end
// without showing a box or touching the settings file.
bool ClaimOnlyCopy(SingleCopyClaim& copies);

// Places and colours the box from the settings file, and claims the system-wide key
// that it names (see values/hotkey.h). Each step that fails is abandoned and the
// next one runs; nothing is shown.
void RestoreWindow(const Screen& desk, const Settings& settings, CmdLine& cmdline);

// Writes the box's position to the settings file. Never refuses the close.
void SaveWindowPosition(const Settings& settings, const CmdLine& cmdline);

}  // namespace quorvast
