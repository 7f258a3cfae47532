/*
 * Finds this process's test window by its title, has the desktop place and focus it, and pumps
 * GLUT events until it is fully visible.
 */
#include "screenwindow.h"

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>

#include "driver/timing.h"
#include "glwindow.h"

namespace testsupport {

TestWindowOnScreen placeTestWindowOnScreen(XSession& x, Desktop& desktop) {
    TestWindowOnScreen placed{x.findWindow(testWindowTitle(), timing().start), {}};
    if (placed.window != 0) {
        placed.at = desktop.place(placed.window, testWindowLeft, testWindowTop, timing().placement);
        desktop.focus(placed.window, timing().focus);
        // A timeout records a failure without ending the test, and the window is still returned.
        if (!pumpEventsUntil([] { return testWindowStatus() == GLUT_FULLY_RETAINED; })) {
            ADD_FAILURE() << "the test window is not fully visible on screen";
        }
    }
    return placed;
}

Window placeTestWindowOnScreen(XSession& x) {
    return placeTestWindowOnScreen(x, *desktopOf(x)).window;
}

void finishFrameOnScreen() {
    glFinish();
    // Flushes the connection GL draws through and waits until the server has processed its
    // requests.
    XSync(glXGetCurrentDisplay(), False);
}

} // namespace testsupport
