#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "x/xsession.h"

namespace testsupport {

// What the test's windows live on: a bare X server, where a window goes
// where it is put and the keyboard focus follows the pointer; or a desktop
// with a window manager, which frames each window, places it in its own time
// and gives the focus to the window it is asked to activate. Chosen once per
// connection by desktopOf, from whether the root window names a window
// manager (_NET_SUPPORTING_WM_CHECK). Nothing else in the tests knows which,
// and neither kind knows any window manager by name: what differs between
// them is measured on the real windows.
class Desktop {
  public:
    explicit Desktop(XSession& x);
    virtual ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Puts the window at (left, top) on the screen, as a person dragging it
    // there would (under a window manager, the corner of its frame goes
    // there), and waits until it is there and stays; throws, saying where it
    // is, if it is not by the deadline. Returns where the window itself then
    // is, inside its frame, and its size: input and pictures go by that. A
    // window manager may move a window when it is resized (to keep it on the
    // screen): placing it again puts it back.
    virtual Geometry place(Window window, int left, int top,
                           std::chrono::milliseconds deadline) = 0;
    // Gives the window the keyboard focus as a person would; throws if it
    // does not have it by the deadline.
    virtual void focus(Window window, std::chrono::milliseconds deadline) = 0;
    // Presses the button where the pointer is, and waits until the program
    // that made the window has been sent the press. A window manager may take
    // a press on its way (with a grab of its own, to raise or focus the
    // window) and let it on in its own time, and input sent meanwhile would
    // reach the program out of order, or the press where the pointer has
    // moved to. Throws, naming the button, if the press has not reached the
    // program by the deadline (another window may be in the way).
    void press(Window window, unsigned int button, std::chrono::milliseconds deadline);

  protected:
    struct Corner {
        int x, y;
    };
    // Waits until one of the corners that `cornersOf` gives for the window,
    // from where it is now, is at (left, top), on two reads in a row; returns
    // where the window is. Throws, naming where it and those corners are, if
    // not by the deadline.
    Geometry waitUntilAt(Window window, int left, int top,
                         const std::function<std::vector<Corner>(const Geometry&)>& cornersOf,
                         std::chrono::steady_clock::time_point end);
    // Whether the window, or a window inside it, has the keyboard focus.
    bool hasFocus(Window window);

    XSession& x_;

  private:
    class PressRecorder;
    std::unique_ptr<PressRecorder> presses_; // for the last window pressed on
};

std::unique_ptr<Desktop> desktopOf(XSession& x);
// Whether a window manager manages the screen: the root window names its
// check window (_NET_SUPPORTING_WM_CHECK), as desktopOf reads it.
bool windowManagerRuns(XSession& x);

// The two kinds (bare.cpp, managed.cpp).
std::unique_ptr<Desktop> bareDesktop(XSession& x);
std::unique_ptr<Desktop> managedDesktop(XSession& x);

} // namespace testsupport
