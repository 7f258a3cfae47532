#pragma once

#include "x/xsession.h"

namespace testsupport {

// Where a test that sends input or reads the screen puts the test window:
// clear of the windows of other test processes, which open at the top left.
constexpr int testWindowLeft = 800;
constexpr int testWindowTop = 500;

// Moves the test window there and waits until GLUT sees it fully visible.
Window placeTestWindowOnScreen(XSession& x);

// Waits until GL has drawn everything and the X server has shown it.
void finishFrameOnScreen();

} // namespace testsupport
