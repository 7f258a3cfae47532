/*
 * Drives an X server from a test through one Xlib connection: finds and changes windows, reads
 * their pixels, counts drawing and fakes input. The constructor checks for the extensions and
 * installs a process-wide handler that turns X errors into test failures; the destructor puts the
 * previous handler back. Requests about windows that may vanish run inside a ToleratedErrors
 * scope, which shares a counter with that handler. Requests that have effect in the server are
 * followed by XSync, and what a window manager does in response is polled for against a deadline.
 * watchFrames has to come before waitForFrames, which reads the damage object it creates.
 */
#include "xsession.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <cctype>
#include <stdexcept>
#include <thread>

#include "pixelformat.h"

namespace testsupport {

namespace {

// Inside a call that expects X errors (a window of another process may go
// between two requests about it), errors are ignored; anywhere else, each
// fails the running test.
int toleratedErrorScopes = 0;

// Xlib buffers requests, so an error can reach this handler well after the call that caused it.
// ADD_FAILURE records the failure and lets the test go on; Xlib ignores the value returned.
int reportXError(Display* display, XErrorEvent* error) {
    if (toleratedErrorScopes > 0) {
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    ADD_FAILURE() << "X error: " << text << " (request " << int(error->request_code) << "."
                  << int(error->minor_code) << ", resource 0x" << std::hex << error->resourceid
                  << ")";
    return 0;
}

// Scopes may nest, because the counter is raised and lowered rather than set: with two open,
// closing the inner one leaves 1, and errors stay ignored.
class ToleratedErrors {
  public:
    explicit ToleratedErrors(Display* display) : display_(display) {
        XSync(display_, False); // errors of earlier requests are not ours to hide
        ++toleratedErrorScopes;
    }
    ~ToleratedErrors() {
        // The sync comes before the counter drops, so that errors of requests made inside the
        // scope arrive while they are still ignored. In the other order they would fail the test.
        XSync(display_, False);
        --toleratedErrorScopes;
    }
    ToleratedErrors(const ToleratedErrors&) = delete;
    ToleratedErrors& operator=(const ToleratedErrors&) = delete;

  private:
    Display* display_;
};

// The window's title; the caller tolerates the errors of a window gone.
std::string titleOf(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

} // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // Closed by hand, as the destructor does not run for an object whose constructor throws.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTest extension");
    }
    if (!XDamageQueryExtension(display_, &event, &error)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    // Set last, so that a constructor that throws leaves the process's handler as it was.
    previousHandler_ = XSetErrorHandler(reportXError);
}

XSession::~XSession() {
    if (damage_ != 0) {
        // The server drops a damage object along with its window, so destroying it here may be an
        // error to ignore.
        const ToleratedErrors windowMayHaveGone(display_);
        XDamageDestroy(display_, damage_);
    }
    // Errors still on their way are fetched while reportXError is installed; only then does the
    // earlier handler return.
    XSync(display_, False);
    XSetErrorHandler(previousHandler_);
    XCloseDisplay(display_);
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

bool XSession::doubleBuffered(Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return false;
    }
    // The window's visual is looked up by its ID, since glXGetConfig takes an XVisualInfo. If none
    // is found, doubleBuffer keeps its 0 and the answer is false.
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display_, VisualIDMask, &wanted, &count);
    int doubleBuffer = 0;
    if (visual != nullptr) {
        glXGetConfig(display_, visual, GLX_DOUBLEBUFFER, &doubleBuffer);
        XFree(visual);
    }
    return doubleBuffer != 0;
}

void XSession::blacken(Window window) {
    int x, y, width, height;
    windowGeometry(window, x, y, width, height);
    const GC gc = XCreateGC(display_, window, 0, nullptr);
    XSetForeground(display_, gc, BlackPixel(display_, DefaultScreen(display_)));
    XFillRectangle(display_, window, gc, 0, 0, static_cast<unsigned int>(width),
                   static_cast<unsigned int>(height));
    XFreeGC(display_, gc);
    XSync(display_, False);
}

namespace {

// Only the type matters, so a single 32-bit unit of the value is asked for. The server gives the
// type None for a property that does not exist, and the real type even for an empty one.
bool hasProperty(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                       AnyPropertyType, &type, &format, &items, &left, &data);
    XFree(data);
    return type != None;
}

// Climbs from the focus through its parents. With the focus on 0x30, inside 0x20, inside a frame
// 0x10, asking about 0x20 gives true at the second step; asking about 0x40 climbs to the root and
// gives false.
bool isOrHolds(Display* display, Window window, Window focus) {
    // The focus may be on the window or on a window inside it (Wine has one).
    for (Window w = focus; w != 0 && w != DefaultRootWindow(display);) {
        if (w == window) {
            return true;
        }
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) {
            return false;
        }
        XFree(children);
        w = parent;
    }
    return false;
}

} // namespace

// The one deadline of 10 s covers both waits: time spent until the window manager takes the window
// on is lost to the wait for the focus.
bool XSession::activate(Window window) {
    const Window root = DefaultRootWindow(display_);
    // This root property is how an EWMH window manager announces itself. With none there to answer
    // the request, true is returned without a look at the focus.
    if (!hasProperty(display_, root, "_NET_SUPPORTING_WM_CHECK")) {
        return true;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The window manager has taken the window on once it has given it a desktop.
    while (!hasProperty(display_, window, "_NET_WM_DESKTOP")) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // asked for by the user
    event.xclient.data.l[1] = static_cast<long>(serverTime());
    // Sent to the root window, with the masks a window manager listens on there, and not to the
    // window itself. It is sent once; the loop below just watches the focus.
    XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
    for (;;) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        if (isOrHolds(display_, window, focus)) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void XSession::closeWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = static_cast<long>(serverTime());
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

namespace {

// The viewable window with this title in the tree below `parent`: a window
// manager puts each top-level window into a frame of its own. The caller
// tolerates the errors of windows that go while it looks.
Window findInTree(Display* display, Window parent, const std::string& title) {
    Window root, parentOfParent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes;
            // A window with the title that is not viewable falls to the other branch, so a
            // viewable one below it can still be found.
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
    // The tree is searched once even if the deadline is 0 ms.
    do {
        Window found = 0;
        {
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

void XSession::windowGeometry(Window window, int& x, int& y, int& width, int& height) {
    const ToleratedErrors windowMayHaveGone(display_);
    XWindowAttributes attributes{};
    Window child;
    // The position is cleared first, and the size on failure, so a window that has gone reads as
    // all zero. grab relies on that zero width.
    x = y = 0;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                               &child)) {
        attributes.width = attributes.height = 0;
    }
    width = attributes.width;
    height = attributes.height;
}

// Returns when the window is exactly at (x, y), or has left its start and held still for over 200
// ms. Sent from (0, 0) to (100, 100), it may settle at (104, 124) inside a frame, which the second
// case accepts. A window that stays at its start uses up the 5 s, and the method then returns
// without reporting it.
void XSession::moveWindow(Window window, int x, int y) {
    int fromX = 0, fromY = 0, atX = 0, atY = 0, width, height;
    windowGeometry(window, fromX, fromY, width, height);
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
    // With no window manager the window goes just there; a window manager
    // places its frame there, and the window inside it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto settled = std::chrono::steady_clock::now();
    for (int lastX = fromX, lastY = fromY; std::chrono::steady_clock::now() < end;) {
        windowGeometry(window, atX, atY, width, height);
        if (atX == x && atY == y) {
            return;
        }
        if (atX != lastX || atY != lastY) {
            lastX = atX;
            lastY = atY;
            // Each new position restarts the 200 ms, so a move made in several steps is not taken
            // as finished halfway.
            settled = std::chrono::steady_clock::now();
        } else if ((atX != fromX || atY != fromY) &&
                   std::chrono::steady_clock::now() - settled > std::chrono::milliseconds(200)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void XSession::resizeAndBack(Window window, unsigned int width, unsigned int height) {
    int x, y, originalWidth, originalHeight;
    windowGeometry(window, x, y, originalWidth, originalHeight);
    XSelectInput(display_, window, StructureNotifyMask);
    XResizeWindow(display_, window, width, height);
    XResizeWindow(display_, window, static_cast<unsigned int>(originalWidth),
                  static_cast<unsigned int>(originalHeight));
    XSync(display_, False);
    // Each change made is a ConfigureNotify: one of another size, then one
    // of the original size.
    bool resized = false, back = false;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !back && std::chrono::steady_clock::now() < end;) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display_, window, ConfigureNotify, &event)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // An event of the original size counts as the way back only after one of another size, so
        // a notification of a mere move does not end the wait early.
        const bool original =
            event.xconfigure.width == originalWidth && event.xconfigure.height == originalHeight;
        resized = resized || !original;
        back = resized && original;
    }
    XSelectInput(display_, window, NoEventMask);
    if (!back) {
        throw std::runtime_error("the window was not back at its size within 5 s of a resize");
    }
}

Time XSession::serverTime() {
    // The time of a property change of the session's own: as current as a
    // window manager's timestamps are.
    const Window root = DefaultRootWindow(display_);
    // A new window for each call means the wait below cannot pick up an event left from an earlier
    // one. Its input is selected before the property changes; otherwise no event would come and
    // XWindowEvent would block.
    const Window own = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, own, PropertyChangeMask);
    const Atom atom = XInternAtom(display_, "SCOOTER_VIEWER_TEST_TIME", False);
    XChangeProperty(display_, own, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event;
    XWindowEvent(display_, own, PropertyChangeMask, &event);
    XDestroyWindow(display_, own);
    return event.xproperty.time;
}

Picture XSession::grab(Window window) {
    int x, y, width, height;
    windowGeometry(window, x, y, width, height);
    return width == 0 ? Picture{} : grabArea(window, 0, 0, width, height);
}

Picture XSession::grabScreen(int x, int y, int width, int height) {
    return grabArea(DefaultRootWindow(display_), x, y, width, height);
}

Picture XSession::grabArea(Window window, int x, int y, int width, int height) {
    XImage* image = nullptr;
    {
        const ToleratedErrors windowMayHaveGone(display_);
        // XGetImage fails for a window that has gone or is not viewable. The error is ignored, and
        // the null image becomes an empty picture.
        image = XGetImage(display_, window, x, y, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    }
    Picture picture;
    if (image == nullptr) {
        return picture;
    }
    // The masks come from the image, so each depth is decoded alike. A red mask of 0xF800 has
    // shift 11 and width 5: a raw 31 becomes 255, and a raw 16 becomes (16 * 255 + 15) / 31 = 132.
    const ChannelMask red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    picture.width = width;
    picture.height = height;
    picture.rgb.reserve(static_cast<size_t>(width * height * 3));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.rgb.push_back(red.valueIn(pixel));
            picture.rgb.push_back(green.valueIn(pixel));
            picture.rgb.push_back(blue.valueIn(pixel));
        }
    }
    XDestroyImage(image);
    return picture;
}

void XSession::watchFrames(Window window) {
    damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
    XSync(display_, False);
}

bool XSession::drawnSinceLastAsked() {
    // The damage drawn since the last call is taken out and looked at; no
    // event is relied on, so none can be missed.
    const XserverRegion drawn = XFixesCreateRegion(display_, nullptr, 0);
    // With None as the repair region, all the gathered damage moves into drawn and the object is
    // left empty. This is one request, so drawing that arrives meanwhile shows up either in this
    // answer or in the next.
    XDamageSubtract(display_, damage_, None, drawn);
    int rectangles = 0;
    XRectangle* parts = XFixesFetchRegion(display_, drawn, &rectangles);
    XFree(parts);
    XFixesDestroyRegion(display_, drawn);
    return rectangles > 0;
}

bool XSession::waitForFrames(int count, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    drawnSinceLastAsked(); // what was drawn before this call does not count
    // Drawings that fall between two asks count as one, so a count of 3 needs three asks that each
    // found damage. The deadline is looked at only when an ask finds nothing, and a count of 0
    // returns true at once.
    for (int seen = 0; seen < count;) {
        if (drawnSinceLastAsked()) {
            ++seen;
        } else if (std::chrono::steady_clock::now() > end) {
            return false;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

void XSession::movePointer(int x, int y) {
    // The -1 stands for the screen the pointer is on. XTest reads the last argument as a delay in
    // milliseconds, and CurrentTime is 0, so the event is made at once.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XSession::pressButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
}

void XSession::releaseButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void XSession::typeKeysym(unsigned long keysym, bool shifted) {
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(display_, keysym);
    if (shifted) {
        // Shift goes down before the key and up after it, because the modifiers held at the key
        // press decide what is typed. Left down, it would change the keys that follow.
        XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    if (shifted) {
        XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    XSync(display_, False);
}

void XSession::typeCharacter(char character) {
    // isupper and tolower are defined for values of unsigned char, not for a negative char.
    const unsigned char c = static_cast<unsigned char>(character);
    if (c == 27) {
        typeKeysym(XK_Escape);
    } else if (c == ' ') {
        typeKeysym(XK_space);
    } else if (std::isupper(c)) {
        // A capital is typed as its lower-case key with Shift: 'A' becomes the keysym 0x61 of 'a',
        // shifted.
        typeKeysym(static_cast<unsigned long>(std::tolower(c)), true);
    } else {
        // Keysyms of Latin-1 characters equal their codes, so '7' goes through as 0x37.
        typeKeysym(c);
    }
}

} // namespace testsupport
