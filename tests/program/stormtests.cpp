// A seeded storm of real input against the running viewer.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "viewerdriver.h" // after GoogleTest: Xlib's macros clash with it

namespace {

TEST(InputStorm, TenThousandRealEventsLeaveTheViewerWholeAndAnswering) {
    ViewerDriver viewer;
    std::mt19937 random(22122026);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char keys[] = {' ', 'a', 'r', 'c', 'n', 'l', 'f', 'Q', 'A', 'R', 'x', '5'};
    const int sizes[] = {1, 2, 50, 399, 401, 1000, 2000};

    std::set<unsigned int> held;
    int pointerX = 200, pointerY = 200, drags = 0;
    for (int event = 0; event < 10000; ++event) {
        const int kind = pick(20);
        if (kind < 10) { // motion inside the window
            const int x = pick(400), y = pick(400);
            if (x == pointerX && y == pointerY) {
                continue;
            }
            pointerX = x;
            pointerY = y;
            viewer.pointAt(x, y);
            drags += held.empty() ? 0 : 1;
        } else if (kind < 16) { // a press or release of buttons 1 to 5
            const unsigned int button = 1 + static_cast<unsigned int>(pick(5));
            if (held.count(button)) {
                viewer.x.releaseButton(button);
                held.erase(button);
            } else {
                viewer.x.pressButton(button);
                held.insert(button);
            }
        } else if (kind < 19) {
            viewer.type(keys[pick(sizeof keys)]);
        } else { // resized, then back, as a window manager might do it
            XResizeWindow(viewer.x.display(), viewer.window,
                          static_cast<unsigned int>(sizes[pick(7)]),
                          static_cast<unsigned int>(sizes[pick(7)]));
            XResizeWindow(viewer.x.display(), viewer.window, 400, 400);
            XSync(viewer.x.display(), False);
        }
        if (event % 500 == 0) {
            viewer.process.readLines(0); // keep the pipe from filling up
        }
    }
    for (unsigned int button : held) {
        viewer.x.releaseButton(button);
    }

    // A last, known drag step marks the end of the storm's lines.
    viewer.pointAt(100, 100);
    viewer.drag(1, 1, 0, 1);
    const std::string last = "Dragging the line: 0.00980392/0";
    std::string trace = viewer.process.readLines(0);
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         trace.size() < last.size() + 1 ||
         trace.compare(trace.size() - last.size() - 1, last.size() + 1, last + "\n") != 0;) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "the last drag step was not traced";
        const auto linesSoFar = static_cast<size_t>(std::count(trace.begin(), trace.end(), '\n'));
        trace = viewer.process.readLines(linesSoFar + 1, std::chrono::milliseconds(100));
    }

    // The X server may merge motion events that queue up, so there can be
    // fewer lines than motions; each of them is whole.
    std::istringstream lines(trace);
    int lineCount = 0;
    for (std::string line; std::getline(lines, line); ++lineCount) {
        ASSERT_EQ(line.rfind("Dragging the line: ", 0), 0u) << line;
        ASSERT_NE(line.find('/'), std::string::npos) << line;
    }
    EXPECT_GT(lineCount, drags / 2);
    EXPECT_LE(lineCount, drags + 1);
    ASSERT_TRUE(viewer.process.running()) << viewer.process.howItEnded();

    // Still answering: r changes what is seen, and q ends it with 0.
    const Picture before = viewer.waitForStill(std::chrono::milliseconds(500));
    viewer.type('r');
    EXPECT_TRUE(viewer.waitForChange(before)) << viewer.keep(before, "storm-before-r");
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), 0) << viewer.process.howItEnded();
}

} // namespace
