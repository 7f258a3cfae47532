// Windows: finding them by title, what they are, and asking for changes.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <thread>

#include "xsession.h"

namespace testsupport {

namespace {

// The window's title; the caller tolerates the errors of a window gone.
std::string titleOf(Display* display, Window window) {
    // The title is copied before XFree releases the string Xlib allocated. A window without a name
    // and one that has gone both give an empty title.
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// The viewable window with this title in the tree below `parent`, however
// deep: the desktop may have put a top-level window into a frame of its own.
// The caller tolerates the errors of windows that go while it looks.
Window findInTree(Display* display, Window parent, const std::string& title) {
    Window root, parentOfParent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes;
            // A window that has the title but is not viewable is passed over, yet the tree below
            // it is still searched. The first match, depth first, makes found nonzero and so ends
            // the loop at each level on the way back up.
            if (titleOf(display, children[i]) == title &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            } else {
                found = findInTree(display, children[i], title);
            }
        }
        XFree(children);
    }
    return found;
}

} // namespace

Window XSession::findWindow(const std::string& title, std::chrono::milliseconds deadline,
                            const std::function<bool()>& keepWaiting) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The search comes before both conditions, so the tree is searched once even with a deadline
    // of 0 ms. keepWaiting is asked after a search that found nothing, and only while time is
    // left.
    do {
        Window found = 0;
        {
            // The scope closes before the sleep and keepWaiting, so it covers the errors of the
            // search and no more.
            const ToleratedErrors windowsMayHaveGone(display_);
            found = findInTree(display_, DefaultRootWindow(display_), title);
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end && keepWaiting());
    return 0;
}

std::string XSession::windowTitle(Window window) {
    const ToleratedErrors windowMayHaveGone(display_);
    return titleOf(display_, window);
}

std::string XSession::windowClass(Window window) {
    XClassHint hint{nullptr, nullptr};
    std::string names;
    if (XGetClassHint(display_, window, &hint)) {
        names = std::string(hint.res_name ? hint.res_name : "") + "/" +
                (hint.res_class ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return names;
}

Geometry XSession::windowGeometry(Window window) {
    const ToleratedErrors windowMayHaveGone(display_);
    XWindowAttributes attributes{};
    Window child;
    Geometry geometry{0, 0, 0, 0};
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's own corner (0, 0) is translated to root coordinates instead. The size
    // is filled in only when both requests succeed.
    if (XGetWindowAttributes(display_, window, &attributes) &&
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &geometry.x,
                              &geometry.y, &child)) {
        geometry.width = attributes.width;
        geometry.height = attributes.height;
    }
    return geometry;
}

void XSession::moveWindow(Window window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

void XSession::resizeAndBack(Window window, unsigned int width, unsigned int height,
                             std::chrono::milliseconds deadline) {
    const Geometry original = windowGeometry(window);
    // Selected before the resizes are sent, so that neither notification can be missed. An event
    // mask belongs to one connection, so the window's owner keeps its own selection.
    XSelectInput(display_, window, StructureNotifyMask);
    XResizeWindow(display_, window, width, height);
    XResizeWindow(display_, window, static_cast<unsigned int>(original.width),
                  static_cast<unsigned int>(original.height));
    XSync(display_, False);
    // Each change made is a ConfigureNotify: one of another size, then one
    // of the original size.
    bool resized = false, back = false;
    for (auto end = std::chrono::steady_clock::now() + deadline;
         !back && std::chrono::steady_clock::now() < end;) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display_, window, ConfigureNotify, &event)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // From 800 x 600 by way of 640 x 480, the event of 640 x 480 sets resized and a later one
        // of 800 x 600 sets back. An 800 x 600 that comes first, from a mere move, counts for
        // nothing. If the size asked for is the original one, resized stays false and the call
        // ends in the exception.
        const bool atOriginal =
            event.xconfigure.width == original.width && event.xconfigure.height == original.height;
        resized = resized || !atOriginal;
        back = resized && atOriginal;
    }
    XSelectInput(display_, window, NoEventMask);
    if (!back) {
        throw std::runtime_error("the window was not back at its size within " +
                                 std::to_string(deadline.count()) + " ms of a resize");
    }
}

void XSession::resize(Window window, unsigned int width, unsigned int height,
                      std::chrono::milliseconds deadline) {
    XResizeWindow(display_, window, width, height);
    XSync(display_, False);
    // The size is polled rather than awaited as an event, so a window already at the size asked
    // for passes at once.
    Geometry geometry = windowGeometry(window);
    for (auto end = std::chrono::steady_clock::now() + deadline;
         geometry.width != static_cast<int>(width) || geometry.height != static_cast<int>(height);
         geometry = windowGeometry(window)) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the window was not resized to " + std::to_string(width) +
                                     " x " + std::to_string(height) + " within " +
                                     std::to_string(deadline.count()) + " ms: it is " +
                                     std::to_string(geometry.width) + " x " +
                                     std::to_string(geometry.height));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void XSession::blacken(Window window) {
    const Geometry geometry = windowGeometry(window);
    const GC gc = XCreateGC(display_, window, 0, nullptr);
    XSetForeground(display_, gc, BlackPixel(display_, DefaultScreen(display_)));
    XFillRectangle(display_, window, gc, 0, 0, static_cast<unsigned int>(geometry.width),
                   static_cast<unsigned int>(geometry.height));
    XFreeGC(display_, gc);
    XSync(display_, False);
}

// This is a request the window's program handles in its own time: nothing is destroyed here, and
// the window may still exist on return.
void XSession::closeWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = static_cast<long>(serverTime());
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever that client has selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

} // namespace testsupport
