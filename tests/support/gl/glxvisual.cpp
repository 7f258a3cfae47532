// What GLX says of a window's visual.

#include "glxvisual.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

bool hasBackBuffer(XSession& x, Window window) {
    Display* display = x.display();
    XWindowAttributes attributes{};
    // A window whose attributes cannot be read counts as having no back buffer.
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return false;
    }
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    // Matches on the visual's id alone; Xlib allocates the result, hence the XFree below.
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    // Stays 0, and so gives false, when no visual matches.
    int doubleBuffer = 0;
    if (visual != nullptr) {
        glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &doubleBuffer);
        XFree(visual);
    }
    return doubleBuffer != 0;
}

} // namespace testsupport
