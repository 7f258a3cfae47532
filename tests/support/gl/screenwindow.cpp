#include "screenwindow.h"

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>

#include "desktop/desktop.h"
#include "driver/timing.h"
#include "glwindow.h"

namespace testsupport {

Window placeTestWindowOnScreen(XSession& x) {
    const Window window = x.findWindow(testWindowTitle(), timing().start);
    if (window != 0) {
        desktopOf(x)->place(window, testWindowLeft, testWindowTop, timing().placement);
        if (!pumpEventsUntil([] { return testWindowStatus() == GLUT_FULLY_RETAINED; })) {
            ADD_FAILURE() << "the test window is not fully visible on screen";
        }
    }
    return window;
}

void finishFrameOnScreen() {
    glFinish();
    XSync(glXGetCurrentDisplay(), False);
}

} // namespace testsupport
