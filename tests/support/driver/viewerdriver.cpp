#include "viewerdriver.h"

#include <algorithm>
#include <stdexcept>

#include "facts/viewerfacts.h"
#include "picture/probes.h"
#include "picture/samepicture.h"
#include "target/target.h"

namespace testsupport {

namespace {
// Frames that must show the same picture before it counts as still: a key
// is handled at the start of one frame and shows in the next.
constexpr int stillFrames = 3;
} // namespace

ViewerDriver::ViewerDriver(ViewerProcess::Output output)
    : ViewerDriver(ViewerProcess::Launch{.output = output}) {}

ViewerDriver::ViewerDriver(const ViewerProcess::Launch& launch)
    : process(launch), desktop(desktopOf(x)) {
    window = x.findWindow(viewerTitle, timing().start, [this] { return process.running(); });
    if (window == 0) {
        throw std::runtime_error(process.running()
                                     ? "the viewer's window did not appear within " +
                                           std::to_string(timing().start.count()) + " ms"
                                     : "the viewer " + process.howItEnded() +
                                           " before its window appeared");
    }
    x.watchFrames(window);
    // Fully on the screen, wherever it opened, with the keyboard's focus.
    placeWindow();
    desktop->focus(window, timing().focus);
    pointAt(200, 200);

    // Every test starts from a frame of the viewer's own on screen: until it
    // draws, the window shows what earlier windows left there. So the window
    // is painted black, and the viewer's next frames awaited.
    x.blacken(window);
    waitForFrames(2, timing().firstFrames);
    if (const auto corner = probeColour(grab(), {2, 2}, white); !corner) {
        throw std::runtime_error(std::string("the viewer's frame has no white background: ") +
                                 corner.message());
    }
}

ViewerDriver::~ViewerDriver() {
    // The releases are let in as any input is, for the target that needs
    // it: one may keep the buttons' state beyond the viewer's own run.
    if (x.releaseHeldButtons() && process.running()) {
        if (const int frames = viewerTarget().framesToTakeInInput; frames > 0) {
            x.waitForFrames(frames, timing().frame);
        }
    }
}

void ViewerDriver::placeWindow() {
    const Geometry at = desktop->place(window, windowX, windowY, timing().placement);
    left_ = at.x;
    top_ = at.y;
}

void ViewerDriver::letInputIn() {
    if (const int frames = viewerTarget().framesToTakeInInput; frames > 0) {
        waitForFrames(frames);
    }
}

void ViewerDriver::resizeAndBack(unsigned int width, unsigned int height) {
    const Geometry before = x.windowGeometry(window);
    letInputIn();
    x.resizeAndBack(window, width, height, timing().placement);
    if (!viewerTarget().answersResizeLate) {
        placeWindow();
        letInputIn();
        return;
    }
    // The viewer may answer a resize with one of its own, to the nearest size
    // it allows and where it takes the window to be, which can reach the X
    // server after the window was put back. So the viewer takes the changes
    // in first; then the window is given its size and place again until it
    // keeps them.
    letInputIn();
    for (int tries = 1;; ++tries) {
        if (const Geometry now = x.windowGeometry(window);
            now.width != before.width || now.height != before.height) {
            x.resize(window, static_cast<unsigned int>(before.width),
                     static_cast<unsigned int>(before.height), timing().placement);
        }
        placeWindow();
        letInputIn();
        const Geometry now = x.windowGeometry(window);
        if (now.width == before.width && now.height == before.height && now.x == before.x &&
            now.y == before.y) {
            return;
        }
        if (tries == 3) {
            throw std::runtime_error(
                "the window is not back at its size of " + std::to_string(before.width) + " x " +
                std::to_string(before.height) + " and its place at (" + std::to_string(before.x) +
                ", " + std::to_string(before.y) + ") after a resize to " + std::to_string(width) +
                " x " + std::to_string(height) + " and back: it is " + std::to_string(now.width) +
                " x " + std::to_string(now.height) + " at (" + std::to_string(now.x) + ", " +
                std::to_string(now.y) + ")");
        }
    }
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
    letInputIn();
    desktop->press(window, button, timing().events);
    letInputIn();
}

void ViewerDriver::release(unsigned int button) {
    x.releaseButton(button);
    letInputIn();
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
    // The moves between the points drag() goes through.
    std::vector<std::pair<int, int>> moves;
    for (int i = 1; i <= steps; ++i) {
        moves.emplace_back(dx * i / steps - dx * (i - 1) / steps,
                           dy * i / steps - dy * (i - 1) / steps);
    }
    dragTracedThrough(button, moves);
}

void ViewerDriver::dragTracedThrough(unsigned int button,
                                     const std::vector<std::pair<int, int>>& moves) {
    const auto lineCount = [](const std::string& text) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    press(button);
    size_t traced = lineCount(process.readLines(0));
    for (size_t step = 1; step <= moves.size(); ++step) {
        const auto [dx, dy] = moves[step - 1];
        pointAt(pointerX_ + dx, pointerY_ + dy);
        ++traced;
        if (lineCount(process.readLines(traced)) < traced) {
            throw std::runtime_error("drag step " + std::to_string(step) + ", a move by (" +
                                     std::to_string(dx) + ", " + std::to_string(dy) +
                                     "), wrote no trace line (" + process.howItEnded() + ")");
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
