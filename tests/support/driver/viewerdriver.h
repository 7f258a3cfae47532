#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/desktop.h"
#include "timing.h"
#include "viewerprocess.h"
#include "x/xsession.h"

namespace testsupport {

// The real viewer on the test's X server, its window placed on screen at a
// known spot with the pointer inside it, driven as a person would: the
// process, the test's connection to the X server, the desktop the window is
// on and the build under test (its target), put together. Whether the
// picture is still or has changed is judged from the frames the viewer
// actually presents, so the same tests hold at four frames a second and at
// four thousand; each wait has a deadline (timing()) only as a last resort.
// A viewer that has died, or a window that cannot be read, ends the test at
// once with an exception that says so.
class ViewerDriver {
  public:
    static constexpr int windowX = 500;
    static constexpr int windowY = 300;

    explicit ViewerDriver(ViewerProcess::Output output = ViewerProcess::Output::pipe);
    // The viewer started so (with arguments, say), on DISPLAY.
    explicit ViewerDriver(const ViewerProcess::Launch& launch);
    // Lets go of any button a failed test left held, and lets the viewer take
    // the releases in, so that the next test starts with none down.
    ~ViewerDriver();

    // Resizes the window to width x height and back, and puts it back in its
    // place on the screen, should the desktop have moved it to fit the
    // larger size, and again until it keeps them where the target answers a
    // resize late. Throws if the window is not back at its size and place.
    void resizeAndBack(unsigned int width, unsigned int height);
    // Puts the pointer on the window's pixel (x, y), counted from its top left.
    void pointAt(int x, int y);
    void type(char key);
    // Presses the button where the pointer is, moves by (dx, dy) in `steps`
    // equal motions, releases.
    void drag(unsigned int button, int dx, int dy, int steps);
    // The same, but after each motion waits for the trace line it gives
    // (Output::pipe only), as a person's hand moves at the pace the viewer
    // takes it; the lines are left to read.
    void dragTraced(unsigned int button, int dx, int dy, int steps);
    // The same, moving by each (dx, dy) in turn.
    void dragTracedThrough(unsigned int button, const std::vector<std::pair<int, int>>& moves);

    // Holds the animation still (key r) and returns the settled picture.
    Picture freeze();

    Picture grab();
    // Watches the frames the viewer presents until one differs from
    // `before`; false if none did within the deadline.
    bool waitForChange(const Picture& before, std::chrono::milliseconds deadline = timing().change);
    // Watches frames until several in a row are the same; returns that picture.
    Picture waitForStill(std::chrono::milliseconds deadline = timing().still);
    // Whether the next few frames presented all show `picture`, as they must
    // after input that changes nothing.
    bool staysAs(const Picture& picture);

    // Waits until the viewer presents frames again, after input that keeps
    // it busy for a while; meanwhile its output is read, so that the trace
    // lines it writes as it catches up cannot fill the pipe and stop it.
    void waitUntilDrawing(std::chrono::milliseconds deadline);

    // Saves the picture beside the test log and says where.
    std::string keep(const Picture& picture, const std::string& name);

    ViewerProcess process;
    XSession x;
    // What the window is on; its press is the way to press a button on the
    // window, once the viewer has the press.
    std::unique_ptr<Desktop> desktop;
    Window window = 0;

  private:
    // Has the desktop put the window at (windowX, windowY), and notes where
    // it is now.
    void placeWindow();
    // Each lets the viewer take the button's change in, as its target needs.
    void press(unsigned int button);
    void release(unsigned int button);
    // Waits for `count` more frames; throws if the viewer has died or none
    // came within the deadline.
    void waitForFrames(int count, std::chrono::milliseconds deadline = timing().frame);
    // Lets the viewer present the frames its target needs to take input in.
    void letInputIn();

    int left_ = windowX, top_ = windowY; // where the window is on the screen
    int pointerX_ = 0;
    int pointerY_ = 0;
};

} // namespace testsupport
