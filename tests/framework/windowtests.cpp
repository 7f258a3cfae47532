// The window the framework opens, as the X server sees it.

#include <gtest/gtest.h>

#include "driver/timing.h"
#include "emptyapplication.h"
#include "gl/glxvisual.h"
#include "main/freshprocess.h"
#include "x/xsession.h"

#include <GL/freeglut.h>

namespace {

using namespace testsupport;

class BufferingTest : public testing::TestWithParam<bool> {};

// Only a double-buffered window presents whole frames; a single-buffered one
// draws the same pictures here but flickers on a real screen.
TEST_P(BufferingTest, TheWindowHasTheBufferingAskedFor) {
    const bool doubleBuffered = GetParam();
    inFreshProcess([doubleBuffered] {
        EmptyApplication application;
        const std::string title = doubleBuffered ? "double-buffered test" : "single-buffered test";
        application.openWindow(title.c_str(), doubleBuffered, 100, 100);
        XSession x;
        // GLUT maps the window as it handles its events.
        const Window window = x.findWindow(title, timing().start, [] {
            glutMainLoopEvent();
            return true;
        });
        ASSERT_NE(window, 0u) << "the window did not appear";
        EXPECT_EQ(hasBackBuffer(x, window), doubleBuffered);
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, BufferingTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "double" : "single";
                         });

} // namespace
