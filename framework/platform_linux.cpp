#include "platform.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <cerrno> // program_invocation_short_name
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void protectStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            // open() takes the lowest free descriptor, which is this one.
            open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
}

void prepareToolkit() {}

char* programName() {
    return program_invocation_short_name;
}

void identifyWindow(char* name) {
    // The window is reached through its GL context: GLUT has just made it
    // current, and gives no other way to its X drawable.
    XClassHint hint{name, name};
    XSetClassHint(glXGetCurrentDisplay(), glXGetCurrentDrawable(), &hint);
}
