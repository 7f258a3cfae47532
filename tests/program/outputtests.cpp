// Dragging in the real viewer whatever its standard output is connected to.

#include <gtest/gtest.h>

#include "driver/viewerdriver.h"

namespace {

using namespace testsupport;

using Output = ViewerProcess::Output;

class UnreadOutputTest : public testing::TestWithParam<Output> {};

// Lines that nobody can take are lost; the viewer keeps running and turning.
TEST_P(UnreadOutputTest, DraggingStillTurnsTheSceneAndQuitEndsWithZero) {
    ViewerDriver viewer(GetParam());
    const Picture before = viewer.freeze(); // so that only the drag changes the picture

    viewer.pointAt(100, 200);
    viewer.drag(1, 102, 0, 20);
    ASSERT_TRUE(viewer.process.running()) << viewer.process.howItEnded();
    EXPECT_TRUE(viewer.waitForChange(before)) << viewer.keep(before, "unread-output-before");

    viewer.drag(1, 0, 30, 10);
    viewer.type('q');
    EXPECT_EQ(viewer.process.waitForExit(), 0) << viewer.process.howItEnded();
}

std::string outputName(const testing::TestParamInfo<Output>& info) {
    const char* const names[] = {"pipe", "brokenPipe", "fullDevice", "closed"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Outputs, UnreadOutputTest,
                         testing::Values(Output::brokenPipe, Output::fullDevice, Output::closed),
                         outputName);

} // namespace
