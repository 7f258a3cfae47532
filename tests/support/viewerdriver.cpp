#include "viewerdriver.h"

#include <algorithm>
#include <stdexcept>

#include "colourprobes.h"
#include "viewerfacts.h"

namespace testsupport {

namespace {
// Frames that must show the same picture before it counts as still: a key
// is handled at the start of one frame and shows in the next.
constexpr int stillFrames = 3;
} // namespace

ViewerDriver::ViewerDriver(ViewerProcess::Output output) : process(output) {
    window =
        x.findWindow(viewerTitle, std::chrono::seconds(20), [this] { return process.running(); });
    if (window == 0) {
        throw std::runtime_error(process.running()
                                     ? "the viewer's window did not appear within 20 s"
                                     : "the viewer " + process.howItEnded() +
                                           " before its window appeared");
    }
    x.watchFrames(window);
    // With no window manager the window opens partly off screen; move it
    // fully onto the screen, as a window manager would.
    placeWindow();
    pointAt(200, 200); // keyboard focus follows the pointer, with no window manager
    if (!x.activate(window)) {
        throw std::runtime_error("the window manager did not give the viewer's window the focus");
    }

    // Every test starts from a frame of the viewer's own on screen: until it
    // draws, the window shows what earlier windows left there. So the window
    // is painted black, and the viewer's next frames awaited.
    x.blacken(window);
    waitForFrames(2, std::chrono::seconds(20)); // a cold shader cache delays the first
    if (!isWhite(grab().at(2, 2))) {
        throw std::runtime_error("the viewer's frame has no white background in its corner");
    }
}

void ViewerDriver::placeWindow() {
    x.moveWindow(window, windowX, windowY);
    int width, height;
    x.windowGeometry(window, left_, top_, width, height);
}

void ViewerDriver::resizeAndBack(unsigned int width, unsigned int height) {
    // Wine gives the viewer each pointer event at its place in the window
    // as the window is when the viewer reads the event, not when it came;
    // so the input so far, and then the window's return, are each taken in
    // before more input comes.
    waitForFrames(2);
    x.resizeAndBack(window, width, height);
    placeWindow();
    waitForFrames(2);
}

void ViewerDriver::pointAt(int px, int py) {
    pointerX_ = px;
    pointerY_ = py;
    x.movePointer(left_ + px, top_ + py);
}

void ViewerDriver::type(char key) {
    x.typeCharacter(key);
}

void ViewerDriver::press(unsigned int button) {
    // The pointer's arrival and the press are each taken in before the next
    // input, as a hand gives them time to be.
    waitForFrames(2);
    x.pressButton(button);
    waitForFrames(2);
}

void ViewerDriver::release(unsigned int button) {
    // Taken in before the test goes on: Wine keeps the buttons' state in its
    // server, which outlives each program, so a release that a viewer ended
    // too soon never took in would leave the button down for the next one.
    x.releaseButton(button);
    waitForFrames(2);
}

void ViewerDriver::drag(unsigned int button, int dx, int dy, int steps) {
    const int startX = pointerX_, startY = pointerY_;
    press(button);
    for (int i = 1; i <= steps; ++i) {
        pointAt(startX + dx * i / steps, startY + dy * i / steps);
    }
    release(button);
}

void ViewerDriver::dragTraced(unsigned int button, int dx, int dy, int steps) {
    const auto lineCount = [](const std::string& text) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    const int startX = pointerX_, startY = pointerY_;
    press(button);
    size_t traced = lineCount(process.readLines(0));
    for (int i = 1; i <= steps; ++i) {
        pointAt(startX + dx * i / steps, startY + dy * i / steps);
        ++traced;
        if (lineCount(process.readLines(traced)) < traced) {
            x.releaseButton(button);
            throw std::runtime_error("drag step " + std::to_string(i) + " wrote no trace line (" +
                                     process.howItEnded() + ")");
        }
    }
    release(button);
}

Picture ViewerDriver::freeze() {
    type('r');
    return waitForStill();
}

Picture ViewerDriver::grab() {
    Picture picture = x.grab(window);
    if (picture.empty()) {
        throw std::runtime_error("the viewer's window could not be read (the viewer " +
                                 process.howItEnded() + ")");
    }
    return picture;
}

void ViewerDriver::waitForFrames(int count, std::chrono::milliseconds deadline) {
    if (!x.waitForFrames(count, deadline) || !process.running()) {
        throw std::runtime_error(process.running() ? "the viewer presented no frame for " +
                                                         std::to_string(deadline.count()) + " ms"
                                                   : "the viewer " + process.howItEnded());
    }
}

void ViewerDriver::waitUntilDrawing(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        process.readLines(0);
        if (x.waitForFrames(2, std::chrono::milliseconds(100))) {
            return;
        }
        if (!process.running()) {
            throw std::runtime_error("the viewer " + process.howItEnded());
        }
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the viewer presented no frame for " +
                                     std::to_string(deadline.count()) + " ms");
        }
    }
}

bool ViewerDriver::waitForChange(const Picture& before, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        waitForFrames(1);
        if (grab() != before) {
            return true;
        }
    }
    return false;
}

Picture ViewerDriver::waitForStill(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    Picture last = grab();
    for (int same = 0; same < stillFrames;) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the picture was still changing after " +
                                     std::to_string(deadline.count()) + " ms");
        }
        waitForFrames(1);
        Picture next = grab();
        same = next == last ? same + 1 : 0;
        last = std::move(next);
    }
    return last;
}

bool ViewerDriver::staysAs(const Picture& picture) {
    for (int frame = 0; frame < stillFrames; ++frame) {
        waitForFrames(1);
        if (grab() != picture) {
            return false;
        }
    }
    return true;
}

std::string ViewerDriver::keep(const Picture& picture, const std::string& name) {
    return keepPicture(picture, name);
}

} // namespace testsupport
