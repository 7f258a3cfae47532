#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "picture/picture.h"

// The Xlib types named here, declared as Xlib declares them, so that this
// header brings in none of Xlib's macros: None and Bool clash with names of
// GoogleTest's, whichever is included first.
typedef struct _XDisplay Display;
typedef unsigned long Window;
typedef unsigned long Time;

namespace testsupport {

// How an X error that no call below expected is reported. The test main makes
// each one a failure of the running test; until a reporter is set, they are
// written to standard error.
void setXErrorReporter(void (*report)(const std::string& message));

// Inside the scope of one of these, X errors on every connection of the
// process are expected (a window of another process may go between two
// requests about it) and ignored.
class ToleratedErrors {
  public:
    explicit ToleratedErrors(Display* display);
    ~ToleratedErrors();
    ToleratedErrors(const ToleratedErrors&) = delete;
    ToleratedErrors& operator=(const ToleratedErrors&) = delete;

  private:
    Display* display_;
};

// A window's place on the screen (its top-left corner) and its size.
struct Geometry {
    int x, y, width, height;
};

// A client connection of the test's own to the X server, through which it
// finds windows, asks for them to be moved, resized and closed, reads their
// pixels, counts the frames drawn into them and sends real input with the
// XTest extension. It knows the server only: where a window ends up after a
// request, and how it gets the keyboard focus, is the desktop's
// (desktop/desktop.h).
class XSession {
  public:
    // Throws, naming the display and what was found there, when the
    // connection cannot be opened, or the server lacks XTest or DAMAGE.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* display() const {
        return display_;
    }
    // The server's time now: that of a property change of the session's own.
    Time serverTime();

    // Windows (windows.cpp). The top-level window with this title, waited
    // for up to the deadline and while keepWaiting() holds; 0 if none
    // appeared.
    Window findWindow(
        const std::string& title, std::chrono::milliseconds deadline,
        const std::function<bool()>& keepWaiting = [] { return true; });
    std::string windowTitle(Window window);
    // The window's WM_CLASS as "instance/class"; empty when it has none.
    std::string windowClass(Window window);
    // The numbers of one of the window's CARDINAL properties, such as
    // _NET_WM_PID (properties.cpp); empty when it has none.
    std::vector<unsigned long> windowCardinals(Window window, const std::string& property);
    // All zero when the window has gone.
    Geometry windowGeometry(Window window);
    // Asks for the window's top-left corner to go to (x, y) on the screen;
    // where it ends up is the desktop's to wait for.
    void moveWindow(Window window, int x, int y);
    // Resizes the window to width x height and back to the size it has, and
    // waits until the server reports both changes made (the desktop may
    // make them in its own time). Throws if the window is not back at its
    // size by the deadline.
    void resizeAndBack(Window window, unsigned int width, unsigned int height,
                       std::chrono::milliseconds deadline);
    // Resizes the window to width x height and waits until the server
    // reports it so. Throws, naming the size it has, if it is not by the
    // deadline.
    void resize(Window window, unsigned int width, unsigned int height,
                std::chrono::milliseconds deadline);
    // Paints the window black from this connection: what shows there next
    // is the window's own drawing, not what an earlier window left on screen.
    void blacken(Window window);
    // Asks the window to close, as the close button of its title bar does,
    // with the server's current time.
    void closeWindow(Window window);

    // Input (input.cpp), in root-window coordinates; every call is processed
    // by the server before it returns.
    void movePointer(int x, int y);
    // The server keeps a button down after the connection that pressed it
    // has closed, so the session notes the buttons it holds, and lets go of
    // them as it closes: a test that failed mid-drag leaves some held.
    void pressButton(unsigned int button);
    void releaseButton(unsigned int button);
    // Releases every button the session holds; whether there were any.
    bool releaseHeldButtons();
    // Types the character's key, with Shift where the character needs it.
    void typeCharacter(char character);
    void typeKeysym(unsigned long keysym, bool shifted = false);

    // Frames and pixels (frames.cpp). From watchFrames on, the drawing into
    // the window (a buffer swap, for a GL window) is tracked. waitForFrames
    // waits until the window has been drawn into `count` times, each after
    // the last and all after the call, and returns false if the deadline
    // passed first.
    void watchFrames(Window window);
    bool waitForFrames(int count, std::chrono::milliseconds deadline);
    // The window's pixels; an empty picture when it cannot be read (it has
    // gone, or is not mapped).
    Picture grab(Window window);
    // A rectangle of the screen as it shows, whichever windows are there.
    Picture grabScreen(int x, int y, int width, int height);

  private:
    Picture grabArea(Window window, int x, int y, int width, int height);
    bool drawnSinceLastAsked();

    Display* display_;
    unsigned long damage_ = 0; // the DAMAGE object of watchFrames
    std::set<unsigned int> heldButtons_;
};

} // namespace testsupport
