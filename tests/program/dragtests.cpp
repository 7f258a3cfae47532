// Dragging in the real viewer: the trace lines and the turn of the scene.

#include <gtest/gtest.h>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"
#include "facts/windowprojection.h"
#include "picture/probes.h"

namespace {

using namespace testsupport;

struct DragCase {
    const char* name;
    int dx, dy; // one motion, in window pixels (y downwards)
    // The whole expected output for the one motion, with y counted upwards, so its sign is
    // opposite to dy.
    std::string trace;
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name;
}

class DragTraceTest : public testing::TestWithParam<DragCase> {};

TEST_P(DragTraceTest, OneStepWritesItsLine) {
    ViewerDriver viewer;
    viewer.pointAt(150, 200);
    viewer.drag(1, GetParam().dx, GetParam().dy, 1);
    // Read while the viewer still runs, so a line held back in a buffer until exit would fail
    // here.
    EXPECT_EQ(viewer.process.readLines(1), GetParam().trace) << "flushed as it happens";
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), 0) << viewer.process.howItEnded();
    // Asks for a second line that must not come, and gives up after 100 ms. The text read includes
    // the first line again, hence the same expected value.
    EXPECT_EQ(viewer.process.readLines(2, std::chrono::milliseconds(100)), GetParam().trace)
        << "and nothing else";
}

// A step is divided by 102 across and 103 down: one pixel gives 1/102 = 0.00980392 or 1/103 =
// 0.00970874, and 102 pixels right give exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, DragTraceTest,
    testing::Values(DragCase{"onePixelRight", 1, 0, traceLine("0.00980392/0")},
                    DragCase{"onePixelLeft", -1, 0, traceLine("-0.00980392/0")},
                    DragCase{"onePixelUp", 0, -1, traceLine("0/0.00970874")},
                    DragCase{"onePixelDown", 0, 1, traceLine("0/-0.00970874")},
                    DragCase{"fullUnitRight", 102, 0, traceLine("1/0")}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// Three buttons with three one-pixel steps each make nine equal lines, since a line holds the
// distance from the previous position and not from the press.
TEST(DragTurn, EveryButtonDragsAndEachStepIsTraced) {
    ViewerDriver viewer;
    viewer.pointAt(100, 100);
    for (unsigned int button : {1u, 2u, 3u}) {
        viewer.dragTraced(button, 3, 0, 3);
    }
    const std::string line = traceLine("0.00980392/0");
    std::string expected;
    for (int i = 0; i < 9; ++i) {
        expected += line;
    }
    EXPECT_EQ(viewer.process.readLines(9), expected);
}

// Holds the animation still first, so that a later difference from the kept picture comes from the
// drag.
class FrozenViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        still = viewer.freeze();
        ASSERT_EQ(still.width, viewerSize);
        viewer.pointAt(100, 120);
    }
    ViewerDriver viewer;
    Picture still;
};

TEST_F(FrozenViewerTest, AVerticalDragIsTracedButTurnsNothing) {
    viewer.dragTraced(1, 0, 60, 6);
    std::string expected;
    for (int i = 0; i < 6; ++i) {
        // 60 pixels in 6 steps is 10 a step, and 10/103 = 0.0970874, negative because the drag
        // goes down.
        expected += traceLine("0/-0.0970874");
    }
    EXPECT_EQ(viewer.process.readLines(6), expected);
    EXPECT_TRUE(viewer.staysAs(still)) << viewer.keep(viewer.grab(), "vertical-drag");
}

TEST_F(FrozenViewerTest, A102PixelDragRightTurnsTheScene20Degrees) {
    // Six steps of 17 pixels add up to 102/102 = 1 unit, which turns the scene 20 degrees.
    viewer.dragTraced(1, 102, 0, 6);
    ASSERT_TRUE(viewer.waitForChange(still));
    // Waiting for a change alone could catch the picture after an early step, with part of the
    // turn still to come.
    const Picture turned = viewer.waitForStill();

    // The visible stretch of the red x axis, right of the scooter, lies where
    // the turned projection puts it, and no longer where it was.
    for (double along : {0.8, 0.9, 1.0}) {
        EXPECT_TRUE(probeNear(turned, projectToWindow(along, 0, 0, 20), 1, reddish))
            << "x = " << along << "; " << viewer.keep(turned, "drag-102");
        EXPECT_FALSE(probeNear(turned, projectToWindow(along, 0, 0, 0), 1, reddish))
            << "x = " << along << "; " << viewer.keep(turned, "drag-102");
    }
}

} // namespace
