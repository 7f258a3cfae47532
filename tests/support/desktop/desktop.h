#pragma once

#include <chrono>
#include <initializer_list>
#include <memory>

#include "x/xsession.h"

namespace testsupport {

// What the test's windows live on: a bare X server, where a window goes
// where it is put and the keyboard focus follows the pointer; or a desktop
// with a window manager, which frames each window, places it in its own time
// and gives the focus to the window it is asked to activate. Chosen once per
// connection by desktopOf, from whether the root window names a window
// manager (_NET_SUPPORTING_WM_CHECK). Nothing else in the tests knows which.
class Desktop {
  public:
    explicit Desktop(XSession& x) : x_(x) {}
    virtual ~Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Puts the window at (left, top) on the screen, as a person dragging it
    // there would (under a window manager, the corner of its frame goes
    // there), and waits until it is there; throws if it is not by the
    // deadline.
    virtual void place(Window window, int left, int top, std::chrono::milliseconds deadline) = 0;
    // Gives the window the keyboard focus as a person would; throws if it
    // does not have it by the deadline.
    virtual void focus(Window window, std::chrono::milliseconds deadline) = 0;

  protected:
    struct Corner {
        int x, y;
    };
    // Waits until the window's top-left corner is at one of the corners
    // given; throws, naming them and where the window is, if not by the
    // deadline.
    void waitUntilAt(Window window, std::initializer_list<Corner> corners,
                     std::chrono::steady_clock::time_point end);
    // Whether the window, or a window inside it, has the keyboard focus.
    bool hasFocus(Window window);

    XSession& x_;
};

std::unique_ptr<Desktop> desktopOf(XSession& x);

// The two kinds (bare.cpp, managed.cpp).
std::unique_ptr<Desktop> bareDesktop(XSession& x);
std::unique_ptr<Desktop> managedDesktop(XSession& x);

} // namespace testsupport
