// What the framework holds before any input: run in a process of its own.

#include <GL/glut.h>
#include <gtest/gtest.h>

#include "recordingapplication.h"
#include "testwindow.h"

TEST(FrameworkStartup, FirstDragWithoutAPressMeasuresFromTheOrigin) {
    EXPECT_EQ(currentApplication, nullptr);
    EXPECT_EQ(lastMouseX, 0);
    EXPECT_EQ(lastMouseY, 0);

    ensureTestWindow();
    RecordingApplication application;
    testing::internal::CaptureStdout();
    motionCallback(3, 397); // y' = 3
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dragging the line: 0.0294118/0.0291262\n");
    EXPECT_EQ(lastMouseX, 3);
    EXPECT_EQ(lastMouseY, 3);
}
