/*
 * Keeps one GLUT window for a whole test process and runs its event loop by hand. A callback
 * records the window's visibility in a shared variable, but only while events are pumped, so
 * opening and placing the window both pump until it holds what they need. Open the window before
 * placing it, since placing finds it by its title.
 */
#include "testwindow.h"

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <string>
#include <thread>

#include <unistd.h>

#include "glutapplication.h"
#include "xsession.h"

namespace {

// Stands in as the application while the window opens.
class HostApplication : public GlutApplication {
  public:
    void display() override {}
    void reshape(unsigned int, unsigned int) override {}
};

// What GLUT last reported of the window's visibility.
int windowStatus = GLUT_HIDDEN;

} // namespace

void ensureTestWindow() {
    static HostApplication* host = nullptr;
    if (host != nullptr) {
        return;
    }
    host = new HostApplication; // lives as long as the window
    host->openWindow(testWindowTitle().c_str(), true, 400, 400);
    // By default freeglut ends the process when its window is closed; this lets the tests run on.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutWindowStatusFunc([](int status) { windowStatus = status; });
    // Mapped, though perhaps under the windows of other test processes.
    ASSERT_TRUE(pumpEventsUntil([] { return windowStatus != GLUT_HIDDEN; }))
        << "the test window was never mapped";
}

std::string testWindowTitle() {
    return "viewer test window " + std::to_string(getpid());
}

Window placeTestWindowOnScreen(XSession& x) {
    const Window window = x.findWindow(testWindowTitle());
    if (window != 0) {
        x.moveWindow(window, testWindowLeft, testWindowTop);
        // A timeout is recorded as a failure without stopping the test, and the window is still
        // returned; a return of 0 means that none was found.
        if (!pumpEventsUntil([] { return windowStatus == GLUT_FULLY_RETAINED; })) {
            ADD_FAILURE() << "the test window is not fully visible on screen";
        }
    }
    return window;
}

void finishFrameOnScreen() {
    glFinish();
    XSync(glXGetCurrentDisplay(), False);
}

void resetGlState() {
    for (GLenum cap :
         {GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE, GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_CULL_FACE}) {
        glDisable(cap);
    }
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat alongZ[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL transforms a light's position by the modelview matrix current at this call, so the
    // identity has to be loaded first.
    glLightfv(GL_LIGHT0, GL_POSITION, alongZ);
    // Not GL's default, and harmless when enabled before it is set again.
    glColorMaterial(GL_BACK, GL_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, 400, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // glGetError hands back one recorded error at a time, so it is called until none is left over
    // for the test to mistake for its own.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void pumpPendingEvents() {
    glutMainLoopEvent();
}

bool pumpEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // deadline of 0 ms.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        glutMainLoopEvent();
        // The pass above does not wait for events to come, so without this pause the loop would
        // keep a processor busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
