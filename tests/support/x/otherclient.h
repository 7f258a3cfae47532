#pragma once

#include <string>

#include "xsession.h"

namespace testsupport {

// What another client of the X server can do to the viewer, from the test's
// own connection: break the viewer's connection as xkill does (XKillClient on
// its window), or destroy its window as `xdotool windowclose` does.
void killClientOf(Display* display, Window window);
void destroyWindow(Display* display, Window window);
// Whether the window is still there.
bool windowExists(Display* display, Window window);
// The depth of the display's default screen.
int screenDepth(Display* display);

// A display name that no X server answers at: ":N" for the number given, or
// the next one that has no socket and no lock file.
std::string absentDisplay(int from);

} // namespace testsupport
