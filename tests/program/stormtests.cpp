// A seeded storm of real input against the running viewer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <sstream>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"
#include "target/target.h"

namespace {

using namespace testsupport;

TEST(InputStorm, TenThousandRealEventsLeaveTheViewerWholeAndAnswering) {
    ViewerDriver viewer;
    std::mt19937 random(22122026);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char keys[] = {' ', 'a', 'r', 'c', 'n', 'l', 'f', 'Q', 'A', 'R', 'x', '5'};
    const int sizes[] = {1, 2, 50, 399, 401, 1000, 2000};

    // The horizontal drag the viewer must trace: each press starts a drag at
    // the pointer, and each motion while a button is held adds its step.
    // However the X server and the toolkit group the motions into events,
    // the traced steps add up to this; a build may also trace the window's
    // moves under the still pointer as motions (target/), but over a resize
    // and back those add up to nothing. Only a button that can be held down
    // drags.
    auto drags = [](unsigned int button) { return button <= viewerTarget().heldButtons; };
    long pixelsDragged = 0;
    std::set<unsigned int> held; // on the X server
    int pointerX = 200, dragOrigin = 200;
    bool animating = true, spinning = false; // as the storm's keys leave them
    viewer.pointAt(200, 200);
    for (int event = 0; event < 10000; ++event) {
        const int kind = pick(20);
        if (kind < 10) { // motion inside the window
            pointerX = pick(viewerSize);
            viewer.pointAt(pointerX, pick(viewerSize));
            if (std::any_of(held.begin(), held.end(), drags)) {
                pixelsDragged += pointerX - dragOrigin;
                dragOrigin = pointerX;
            }
        } else if (kind < 16) { // a press or release of buttons 1 to 5
            const unsigned int button = 1 + static_cast<unsigned int>(pick(5));
            if (held.count(button)) {
                viewer.x.releaseButton(button);
                held.erase(button);
            } else {
                viewer.desktop->press(viewer.window, button, timing().events);
                held.insert(button);
                dragOrigin = pointerX;
            }
        } else if (kind < 19) {
            const char key = keys[pick(sizeof keys)];
            viewer.type(key);
            animating = animating != (key == 'r');
            spinning = spinning != (key == ' ');
        } else { // resized, then back, as by a drag of its edge
            // Picked one after the other: the order in which a call's
            // arguments are worked out is the compiler's.
            const auto width = static_cast<unsigned int>(sizes[pick(7)]);
            viewer.resizeAndBack(width, static_cast<unsigned int>(sizes[pick(7)]));
        }
        if (event % 500 == 0) {
            viewer.process.readLines(0); // keep the pipe from filling up
        }
    }
    for (unsigned int button : held) {
        viewer.x.releaseButton(button);
    }
    viewer.waitUntilDrawing(timing().catchUp); // it may take a while to take it all in

    // A last, known drag step marks the end of the storm's lines.
    viewer.pointAt(100, 100);
    viewer.drag(1, 1, 0, 1);
    pixelsDragged += 1;
    const std::string last = traceLine("0.00980392/0");
    std::string trace = viewer.process.readLines(0);
    for (auto end = std::chrono::steady_clock::now() + timing().catchUp;
         trace.size() < last.size() ||
         trace.compare(trace.size() - last.size(), last.size(), last) != 0;) {
        ASSERT_LT(std::chrono::steady_clock::now(), end)
            << "the last drag step was not traced; the trace ends with\n"
            << trace.substr(trace.size() > 200 ? trace.size() - 200 : 0);
        const auto linesSoFar = static_cast<size_t>(std::count(trace.begin(), trace.end(), '\n'));
        trace = viewer.process.readLines(linesSoFar + 1, std::chrono::milliseconds(100));
    }

    // Each line is whole, and their horizontal steps, 1/102 a pixel, add up
    // to the drag sent. (The vertical ones need not: the window's height,
    // which they are measured against, changes in the storm.)
    std::istringstream lines(trace);
    long pixelsTraced = 0;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.rfind(tracePrefix, 0), 0u) << line;
        const size_t slash = line.find('/');
        ASSERT_NE(slash, std::string::npos) << line;
        const double dx = std::stod(line.substr(std::string(tracePrefix).size()));
        pixelsTraced += std::lround(dx * 102);
    }
    EXPECT_EQ(pixelsTraced, pixelsDragged);
    ASSERT_TRUE(viewer.process.running()) << viewer.process.howItEnded();

    // Still answering: r changes what is seen, and q ends it with 0.
    if (animating) {
        viewer.type('r');
    }
    if (spinning) {
        viewer.type(' ');
    }
    const Picture before = viewer.waitForStill();
    viewer.type('r');
    EXPECT_TRUE(viewer.waitForChange(before)) << viewer.keep(before, "storm-before-r");
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), 0) << viewer.process.howItEnded();
}

} // namespace
