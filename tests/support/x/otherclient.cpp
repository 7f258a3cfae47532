/*
 * Acts on windows over the caller's display connection and answers small questions about displays.
 * Both destructive calls end in XSync, so the server has handled the request before they return.
 */
#include "otherclient.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "displayprobe.h"

namespace testsupport {

void killClientOf(Display* display, Window window) {
    XKillClient(display, window);
    XSync(display, False);
}

void destroyWindow(Display* display, Window window) {
    XDestroyWindow(display, window);
    XSync(display, False);
}

bool windowExists(Display* display, Window window) {
    const ToleratedErrors windowMayHaveGone(display);
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

int screenDepth(Display* display) {
    return DefaultDepth(display, DefaultScreen(display));
}

std::string absentDisplay(int from) {
    // Goes up from `from` until a number is free. A socket file left without a server also rules
    // its number out, since whatIsAtDisplay() then answers something other than "no server:".
    for (int number = from;; ++number) {
        const std::string name = ":" + std::to_string(number);
        if (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) != 0 &&
            whatIsAtDisplay(name).rfind("no server:", 0) == 0) {
            return name;
        }
    }
}

} // namespace testsupport
