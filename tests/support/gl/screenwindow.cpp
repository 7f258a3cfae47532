#include "screenwindow.h"

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>

#include "desktop/desktop.h"
#include "glwindow.h"

namespace testsupport {

Window placeTestWindowOnScreen(XSession& x) {
    const Window window = x.findWindow(testWindowTitle(), std::chrono::seconds(10));
    if (window != 0) {
        desktopOf(x)->place(window, testWindowLeft, testWindowTop, std::chrono::seconds(5));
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
