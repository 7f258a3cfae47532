#pragma once

#include "desktop/desktop.h"
#include "x/xsession.h"

namespace testsupport {

// Where a test that sends input or reads the screen puts the test window
// (under a window manager, the corner of its frame): clear of the windows of
// other test processes, which open at the top left.
constexpr int testWindowLeft = 800;
constexpr int testWindowTop = 500;

// The test window on the screen, and where the desktop put it: the window
// itself, inside any frame. A window of 0 did not appear.
struct TestWindowOnScreen {
    Window window;
    Geometry at;
};

// Has the desktop put the test window there and give it the keyboard focus,
// and waits until GLUT sees it fully visible.
TestWindowOnScreen placeTestWindowOnScreen(XSession& x, Desktop& desktop);
// The same on the connection's desktop; returns the window.
Window placeTestWindowOnScreen(XSession& x);

// Waits until GL has drawn everything and the X server has shown it.
void finishFrameOnScreen();

} // namespace testsupport
