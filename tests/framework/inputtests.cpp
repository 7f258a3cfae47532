// Real input through the X server and GLUT into the bridges.

#include <GL/glut.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "facts/viewerfacts.h"
#include "gl/glwindow.h"
#include "gl/screenwindow.h"
#include "main/capturedoutput.h"
#include "recordingapplication.h"

namespace {

using namespace testsupport;
using Call = RecordingApplication::Call;

class RealInputTest : public testing::Test {
  protected:
    void SetUp() override {
        ensureTestWindow();
        // First: placing the window lets GLUT draw it, through the
        // application, and an earlier test's has gone.
        application = std::make_unique<RecordingApplication>();
        onScreen = placeTestWindowOnScreen(x, *desktop);
        ASSERT_NE(onScreen.window, 0u);
    }

    // Moves the pointer to the window's pixel (px, py), counted from the top
    // left, wherever the desktop put the window.
    void pointAt(int px, int py) {
        x.movePointer(onScreen.at.x + px, onScreen.at.y + py);
    }

    // Presses the button where the pointer is, once the window has the press.
    void press(unsigned int button) {
        desktop->press(onScreen.window, button, timing().events);
    }

    bool waitForInputCalls(size_t count) {
        return pumpEventsUntil([&] { return application->inputCalls().size() >= count; });
    }

    XSession x;
    std::unique_ptr<Desktop> desktop = desktopOf(x);
    TestWindowOnScreen onScreen{};
    std::unique_ptr<RecordingApplication> application;
};

TEST_F(RealInputTest, PressDragAndReleaseArriveFlippedScaledAndTraced) {
    pointAt(200, 100);
    pumpPendingEvents();
    application->calls.clear();

    CapturedStdout output;
    press(1);
    pointAt(201, 100);
    x.releaseButton(1);
    ASSERT_TRUE(waitForInputCalls(3));
    pumpPendingEvents(); // a stray call after the release would show here
    const std::string trace = output.text();

    EXPECT_EQ(application->inputCalls(), (std::vector<Call>{{"mousePressed", {0.0, 200.0, 300.0}},
                                                            {"mouseMoved", {201.0, 300.0}},
                                                            {"dragged", {1.0 / 102, 0.0}}}));
    EXPECT_EQ(trace, traceLine("0.00980392/0"));
    EXPECT_EQ(lastMouseX, 201);
    EXPECT_EQ(lastMouseY, 300);
}

TEST_F(RealInputTest, OtherButtonsPressAsNotLeft) {
    pointAt(10, 390);
    for (unsigned int button : {2u, 3u}) {
        press(button);
        x.releaseButton(button);
    }
    ASSERT_TRUE(waitForInputCalls(2));
    EXPECT_EQ(application->inputCalls(), (std::vector<Call>{{"mousePressed", {1.0, 10.0, 10.0}},
                                                            {"mousePressed", {1.0, 10.0, 10.0}}}));
}

TEST_F(RealInputTest, MotionWithoutAButtonIsNotReported) {
    pointAt(50, 50);
    pointAt(60, 70);
    x.typeKeysym(XK_z); // a marker that the moves before it were handled
    ASSERT_TRUE(waitForInputCalls(1));
    EXPECT_EQ(application->inputCalls(), (std::vector<Call>{{"keyPressed", {double('z')}}}));
}

TEST_F(RealInputTest, KeysArriveAsCharacters) {
    pointAt(200, 200);
    x.typeKeysym(XK_a);
    x.typeKeysym(XK_q, true);
    x.typeKeysym(XK_space);
    x.typeKeysym(XK_Escape);
    ASSERT_TRUE(waitForInputCalls(4));
    EXPECT_EQ(application->inputCalls(), (std::vector<Call>{{"keyPressed", {double('a')}},
                                                            {"keyPressed", {double('Q')}},
                                                            {"keyPressed", {double(' ')}},
                                                            {"keyPressed", {27.0}}}));
}

} // namespace
