#include "desktop.h"

#include <X11/Xlib.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

std::unique_ptr<Desktop> desktopOf(XSession& x) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x.display(), DefaultRootWindow(x.display()),
                       XInternAtom(x.display(), "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &items, &left, &data);
    XFree(data);
    return type == None ? bareDesktop(x) : managedDesktop(x);
}

void Desktop::waitUntilAt(Window window, std::initializer_list<Corner> corners,
                          std::chrono::steady_clock::time_point end) {
    Geometry at{};
    do {
        at = x_.windowGeometry(window);
        for (Corner corner : corners) {
            if (at.x == corner.x && at.y == corner.y) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
    std::string wanted;
    for (Corner corner : corners) {
        wanted += std::string(wanted.empty() ? "" : " or ") + "(" + std::to_string(corner.x) +
                  ", " + std::to_string(corner.y) + ")";
    }
    throw std::runtime_error("the window was put at " + wanted + ", but is at (" +
                             std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
}

bool Desktop::hasFocus(Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_.display(), &focus, &revert);
    const ToleratedErrors windowsMayHaveGone(x_.display());
    for (Window w = focus; w != 0 && w != PointerRoot && w != DefaultRootWindow(x_.display());) {
        if (w == window) {
            return true;
        }
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x_.display(), w, &root, &parent, &children, &count)) {
            return false;
        }
        XFree(children);
        w = parent;
    }
    return false;
}

} // namespace testsupport
