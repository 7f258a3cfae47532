#pragma once

// GoogleTest first: Xlib's macros (None, Bool) clash with it.
#include "picture.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

// A client connection of the test's own to the X server, through which it
// finds windows, moves them as a window manager would, reads their pixels,
// counts the frames drawn into them and sends real input with the XTest
// extension. While it is open, an X error on any connection of the process
// fails the running test, except inside the calls below that expect some.
class XSession {
  public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The top-level window with this title, waited for up to the deadline
    // and while keepWaiting() holds; 0 if none appeared.
    Window findWindow(
        const std::string& title, std::chrono::milliseconds deadline = std::chrono::seconds(10),
        const std::function<bool()>& keepWaiting = [] { return true; });
    std::string windowTitle(Window window);
    // The window's WM_CLASS as "instance/class"; empty when it has none.
    std::string windowClass(Window window);
    // Whether the window's GLX visual has a back buffer to swap.
    bool doubleBuffered(Window window);
    void windowGeometry(Window window, int& x, int& y, int& width, int& height);
    // Places the window's top-left corner at (x, y) on the screen (with a
    // window manager, its frame's) and waits until it has moved.
    void moveWindow(Window window, int x, int y);
    // Resizes the window to width x height and back to the size it has, and
    // waits until both changes are made: a window manager makes them in its
    // own time, and input sent before then lands outside the window. Throws
    // if the window is not back at its size within 5 s.
    void resizeAndBack(Window window, unsigned int width, unsigned int height);
    // Paints the window black from this connection: what shows there next
    // is the window's own drawing, not what an earlier window left on screen.
    void blacken(Window window);
    // With a window manager, asks it to make the window the active one, as a
    // click on it would, and waits until the window has the keyboard focus;
    // with none, the focus follows the pointer and this does nothing. False
    // if the window did not get the focus.
    bool activate(Window window);
    // Asks the window to close, as a window manager's close button does,
    // with the server's current time.
    void closeWindow(Window window);
    Time serverTime();

    // The window's pixels; an empty picture when it cannot be read (it has
    // gone, or is not mapped).
    Picture grab(Window window);
    // A rectangle of the screen as it shows, whichever windows are there.
    Picture grabScreen(int x, int y, int width, int height);

    // Frames: from watchFrames on, the drawing into the window (a buffer
    // swap, for a GL window) is tracked. waitForFrames waits until the window
    // has been drawn into `count` times, each after the last and all after
    // the call, and returns false if the deadline passed first.
    void watchFrames(Window window);
    bool waitForFrames(int count, std::chrono::milliseconds deadline);

    // Input, in root-window coordinates; every call is processed by the
    // server before it returns.
    void movePointer(int x, int y);
    void pressButton(unsigned int button);
    void releaseButton(unsigned int button);
    // Types the character's key, with Shift where the character needs it.
    void typeCharacter(char character);
    void typeKeysym(unsigned long keysym, bool shifted = false);

    Display* display() const {
        return display_;
    }

  private:
    Picture grabArea(Window window, int x, int y, int width, int height);
    bool drawnSinceLastAsked();

    Display* display_;
    XErrorHandler previousHandler_;
    unsigned long damage_ = 0;
};

} // namespace testsupport
