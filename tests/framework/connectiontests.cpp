// How a framework window's program ends when its X connection fails: with
// Xlib's message and status 1, and at once, without the exit handlers, which
// would tear the GL driver down under a context still current.

#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None, Bool) would change.
#include <GL/glut.h>
#include <GL/glx.h>
#include <sys/socket.h>

#include <cstdlib>
#include <functional>
#include <ostream>

#include "emptyapplication.h"

namespace {

// Exit handlers that run end the process with status 3 instead.
void failIfExitHandlersRun() {
    std::_Exit(3);
}

struct FailureCase {
    const char* name;
    std::function<void(Display*)> fail; // on the window's own connection
    const char* message;                // a regular expression
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class ConnectionFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ConnectionFailure, EndsTheProgramAtOnceWithXlibsMessageAndStatusOne) {
    const FailureCase& failure = GetParam();
    EXPECT_EXIT(
        {
            EmptyApplication application;
            application.openWindow("connection failure test", true, 100, 100);
            std::atexit(failIfExitHandlersRun);
            failure.fail(glXGetCurrentDisplay());
        },
        testing::ExitedWithCode(1), failure.message)
        << "(status 3 would mean that the exit handlers ran)";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ConnectionFailure,
    testing::Values(
        // As the server's end does: the socket gives nothing more either way.
        // Which of Xlib's two messages comes depends on whether events were
        // still unread at the time.
        FailureCase{"brokenConnection",
                    [](Display* display) {
                        shutdown(ConnectionNumber(display), SHUT_RDWR);
                        XSync(display, False);
                    },
                    "X connection to .* broken \\(explicit kill or server shutdown\\)\\.|"
                    "XIO:  fatal IO error [0-9]+ \\(.*\\) on X server \".*\""},
        // A request on a window that is not there, as a destroyed window's next
        // frame makes.
        FailureCase{"xError",
                    [](Display* display) {
                        XMapWindow(display, None);
                        XSync(display, False);
                    },
                    "X Error of failed request:  BadWindow \\(invalid Window parameter\\)\n"
                    "  Major opcode of failed request:  8 \\(X_MapWindow\\)"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

} // namespace
