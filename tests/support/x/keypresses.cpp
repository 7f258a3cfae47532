#include "keypresses.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace testsupport {

namespace {

void tap(Display* display, KeySym keysym) {
    const KeyCode key = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
}

bool capsLocked(Display* display) {
    XkbStateRec state;
    XkbGetState(display, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

} // namespace

KeyPressCounter::KeyPressCounter(Window window) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error(std::string("cannot open the X display '") +
                                 XDisplayName(nullptr) + "' to count key presses");
    }
    // On the window itself: a press is reported on the first window, up
    // from the one it happened in, that some client selected it on, so a
    // selection on a window inside would keep the press from the program's.
    const ToleratedErrors windowMayHaveGone(display_);
    XSelectInput(display_, window, KeyPressMask);
}

KeyPressCounter::~KeyPressCounter() {
    XCloseDisplay(display_);
}

int KeyPressCounter::count() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        count_ += event.type == KeyPress;
    }
    return count_;
}

HeldKey::HeldKey(Display* display, unsigned long keysym)
    : display_(display), key_(XKeysymToKeycode(display, keysym)) {
    XTestFakeKeyEvent(display_, key_, True, CurrentTime);
    XSync(display_, False);
}

HeldKey::~HeldKey() {
    XTestFakeKeyEvent(display_, key_, False, CurrentTime);
    XSync(display_, False);
}

CapsLockOn::CapsLockOn(Display* display) : display_(display) {
    if (!capsLocked(display_)) {
        tap(display_, XK_Caps_Lock);
    }
}

CapsLockOn::~CapsLockOn() {
    if (capsLocked(display_)) {
        tap(display_, XK_Caps_Lock);
    }
}

} // namespace testsupport
