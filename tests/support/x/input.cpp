// Input through the XTest extension: the server takes it as a device's own.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>

#include "xsession.h"

namespace testsupport {

void XSession::movePointer(int x, int y) {
    // The -1 stands for the screen the pointer is on, and x and y count from its root window's
    // corner, not from the viewer's.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XSession::pressButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
    // Remembered so that the session's destructor can let it go; otherwise the button would stay
    // down in the server after the test.
    heldButtons_.insert(button);
}

void XSession::releaseButton(unsigned int button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
    heldButtons_.erase(button);
}

bool XSession::releaseHeldButtons() {
    const bool any = !heldButtons_.empty();
    // releaseButton() takes the button out of the set, which is what ends this loop.
    while (!heldButtons_.empty()) {
        releaseButton(*heldButtons_.begin());
    }
    return any;
}

void XSession::typeKeysym(unsigned long keysym, bool shifted) {
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(display_, keysym);
    // Shift has to go down before the key and come up after it for the key to be read as shifted.
    if (shifted) {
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
    const unsigned char c = static_cast<unsigned char>(character);
    if (c == 27) {
        typeKeysym(XK_Escape);
    } else if (c == ' ') {
        typeKeysym(XK_space);
    } else if (std::isupper(c)) {
        // 'R' is typed as the key of 'r' with Shift held.
        typeKeysym(static_cast<unsigned long>(std::tolower(c)), true);
    } else {
        // Latin-1 keysyms have the same numbers as their characters, so the code serves directly.
        typeKeysym(c);
    }
}

} // namespace testsupport
