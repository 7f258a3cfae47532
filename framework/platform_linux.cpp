#include "platform.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xmu/Error.h>
#include <X11/Xutil.h>

#include <cerrno> // also program_invocation_short_name
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "windowicon.h"

namespace {

// Xlib's own handlers for a broken X connection and for an X error end the
// program with exit(1), whose clean-up then tears the GL driver down while
// its context is still current: some drivers crash there (llvmpipe on
// riscv64), and the status becomes 139. These write the messages Xlib's
// handlers write and end with status 1 without that clean-up; every trace
// line is already flushed.

int endOnBrokenConnection(Display* display) {
    const int error = errno;
    // A connection the server closed reads as EAGAIN with nothing to read.
    int unread = 0;
    ioctl(ConnectionNumber(display), FIONREAD, &unread);
    if (error == EPIPE || (error == EAGAIN && unread <= 0)) {
        std::fprintf(stderr, "X connection to %s broken (explicit kill or server shutdown).\r\n",
                     DisplayString(display));
    } else {
        std::fprintf(stderr,
                     "XIO:  fatal IO error %d (%s) on X server \"%s\"\r\n"
                     "      after %lu requests (%lu known processed) with %d events remaining.\r\n",
                     error, std::strerror(error), DisplayString(display), NextRequest(display) - 1,
                     LastKnownRequestProcessed(display), QLength(display));
    }
    _exit(1);
}

// As Xlib's, it carries on only after an error the message calls harmless.
int endOnXError(Display* display, XErrorEvent* event) {
    if (XmuPrintDefaultErrorMessage(display, event, stderr) != 0) {
        _exit(1);
    }
    return 0;
}

} // namespace

void protectStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            // open() takes the lowest free descriptor, which is this one.
            open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
}

void prepareToolkit() {
    XSetIOErrorHandler(endOnBrokenConnection);
    XSetErrorHandler(endOnXError);
}

char* programName() {
    return program_invocation_short_name;
}

void identifyWindow(char* name) {
    // The window is reached through its GL context: GLUT has just made it
    // current, and gives no other way to its X drawable.
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    XClassHint hint{name, name};
    XSetClassHint(display, window, &hint);
    // Its own icon, for the title bar and the task list of a desktop that
    // does not find it through the desktop entry; and its process, on the
    // machine that WM_CLIENT_MACHINE (set by GLUT) names.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(windowIcon),
                    static_cast<int>(windowIconLength));
    const long process = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&process), 1);
}

void quitProgram() {
    glutExit();
    std::exit(0);
}
