// What the framework holds before any input, as a process starts.

#include <GL/glut.h>
#include <gtest/gtest.h>

#include "facts/viewerfacts.h"
#include "gl/glwindow.h"
#include "main/capturedoutput.h"
#include "main/freshprocess.h"
#include "recordingapplication.h"

using namespace testsupport;

// Needs a fresh process because the last mouse position is global and an earlier test's input
// would have moved it. From (0, 0) to (3, 3) the trace is 3/102 = 0.0294118 and 3/103 = 0.0291262.
TEST(FrameworkStartup, FirstDragWithoutAPressMeasuresFromTheOrigin) {
    inFreshProcess([] {
        EXPECT_EQ(currentApplication, nullptr);
        EXPECT_EQ(lastMouseX, 0);
        EXPECT_EQ(lastMouseY, 0);

        ensureTestWindow();
        RecordingApplication application;
        CapturedStdout output;
        motionCallback(3, 397); // y' = 3
        EXPECT_EQ(output.text(), traceLine("0.0294118/0.0291262"));
        EXPECT_EQ(lastMouseX, 3);
        EXPECT_EQ(lastMouseY, 3);
    });
}
