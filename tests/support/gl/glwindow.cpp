#include "glwindow.h"

#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <cstdlib>
#include <thread>

#include <unistd.h>

#include "glutapplication.h"

namespace testsupport {

namespace {

// Stands in as the application while the window opens.
class HostApplication : public GlutApplication {
  public:
    void display() override {}
    void reshape(unsigned int, unsigned int) override {}
};

int windowStatus = GLUT_HIDDEN;

} // namespace

void ensureTestWindow() {
    static HostApplication* host = nullptr;
    if (host != nullptr) {
        return;
    }
    host = new HostApplication; // lives as long as the window
    host->openWindow(testWindowTitle().c_str(), true, 400, 400);
    // The window, and so its GL context, goes before the process exits, as
    // the viewer's q does: a driver may crash tearing down a context still
    // alive (llvmpipe on riscv64 does).
    std::atexit([] { glutExit(); });
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutWindowStatusFunc([](int status) { windowStatus = status; });
    // Mapped, though perhaps under the windows of other test processes.
    ASSERT_TRUE(pumpEventsUntil([] { return windowStatus != GLUT_HIDDEN; }))
        << "the test window was never mapped";
}

std::string testWindowTitle() {
    return "viewer test window " + std::to_string(getpid());
}

int testWindowStatus() {
    return windowStatus;
}

void pumpPendingEvents() {
    glutMainLoopEvent();
}

bool pumpEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
