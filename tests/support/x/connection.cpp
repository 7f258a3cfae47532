// The connection itself: opening it, and what becomes of the X errors that
// come back on it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <set>
#include <stdexcept>

#include "displayprobe.h"
#include "xsession.h"

namespace testsupport {

namespace {

void (*reportXFailure)(const std::string&) = [](const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
};

// Inside a call that expects X errors, they are ignored; anywhere else, each
// is reported.
int toleratedErrorScopes = 0;

// The handler is the process's, not a connection's: the first session puts
// it in place, the last one puts back what was there before. A window the
// test opens through the toolkit afterwards puts the toolkit's own in its
// place, which ends the process on any error; so each session and each
// tolerating scope puts the sessions' handler back in front, and errors on
// connections other than the sessions' (the toolkit's) go on to the
// toolkit's handler.
int openSessions = 0;
std::set<Display*> sessionDisplays;
XErrorHandler handlerBefore = nullptr;
XErrorHandler toolkitHandler = nullptr;

int reportXError(Display* display, XErrorEvent* error) {
    if (toleratedErrorScopes > 0) {
        return 0;
    }
    if (sessionDisplays.count(display) == 0 && toolkitHandler != nullptr) {
        return toolkitHandler(display, error);
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    char where[96];
    std::snprintf(where, sizeof where, " (request %d.%d, resource 0x%lx)", error->request_code,
                  error->minor_code, error->resourceid);
    reportXFailure(std::string("X error: ") + text + where);
    return 0;
}

// Puts the sessions' handler in front again, keeping whichever handler was
// put there since.
void takeBackErrorHandler() {
    const XErrorHandler current = XSetErrorHandler(reportXError);
    if (current != reportXError) {
        toolkitHandler = current;
    }
}

} // namespace

void setXErrorReporter(void (*report)(const std::string& message)) {
    reportXFailure = report;
}

ToleratedErrors::ToleratedErrors(Display* display) : display_(display) {
    takeBackErrorHandler();
    XSync(display_, False); // errors of earlier requests are not ours to hide
    ++toleratedErrorScopes;
}

ToleratedErrors::~ToleratedErrors() {
    XSync(display_, False);
    --toleratedErrorScopes;
}

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        const std::string name = XDisplayName(nullptr);
        throw std::runtime_error("cannot open the X display '" + name +
                                 "': " + whatIsAtDisplay(name));
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTest extension");
    }
    if (!XDamageQueryExtension(display_, &event, &error)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    if (openSessions++ == 0) {
        handlerBefore = XSetErrorHandler(reportXError);
        toolkitHandler = nullptr;
    } else {
        takeBackErrorHandler();
    }
    sessionDisplays.insert(display_);
}

XSession::~XSession() {
    releaseHeldButtons();
    if (damage_ != 0) {
        const ToleratedErrors windowMayHaveGone(display_);
        XDamageDestroy(display_, damage_);
    }
    XSync(display_, False);
    sessionDisplays.erase(display_);
    if (--openSessions == 0) {
        XSetErrorHandler(toolkitHandler != nullptr ? toolkitHandler : handlerBefore);
    }
    XCloseDisplay(display_);
}

Time XSession::serverTime() {
    const Window root = DefaultRootWindow(display_);
    const Window own = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, own, PropertyChangeMask);
    const Atom atom = XInternAtom(display_, "SCOOTER_VIEWER_TEST_TIME", False);
    XChangeProperty(display_, own, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event;
    XWindowEvent(display_, own, PropertyChangeMask, &event);
    XDestroyWindow(display_, own);
    return event.xproperty.time;
}

} // namespace testsupport
