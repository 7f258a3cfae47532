// Keys, idle spin and drag rotation, as flags, GL state and matrices.

#include <cmath>

#include "matrices.h"
#include "viewerfixture.h"
#include "xsession.h"

namespace {

class CommandTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        // GLUT draws only a window it can see.
        ASSERT_NE(placeTestWindowOnScreen(x), 0u);
        startViewer();
        // Let the window's own pending redisplays happen first.
        pumpEventsUntil([] { return false; }, std::chrono::milliseconds(50));
        viewer->frames = 0;
    }

    // Handles what is pending and tells how many frames that drew.
    int framesDrawnNow() {
        viewer->frames = 0;
        pumpPendingEvents();
        return viewer->frames;
    }

    static bool culling() {
        return glIsEnabled(GL_CULL_FACE);
    }
    static GLint polygonMode() {
        GLint modes[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], modes[1]) << "front and back differ";
        return modes[0];
    }

    XSession x;
};

struct KeyCase {
    unsigned char key;
    bool startCulling;
    GLenum startMode;
    bool spin, showAxes, animate, culling;
    GLenum mode;
};

class KeyTest : public CommandTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, ChangesItsOwnStateOnlyAndRequestsAFrame) {
    const KeyCase& c = GetParam();
    if (c.startCulling) {
        glEnable(GL_CULL_FACE);
    }
    glPolygonMode(GL_FRONT_AND_BACK, c.startMode);
    const Matrix view = currentMatrix(GL_MODELVIEW_MATRIX);

    viewer->keyPressed(c.key);

    EXPECT_EQ(viewer->spin, c.spin);
    EXPECT_EQ(viewer->showAxes, c.showAxes);
    EXPECT_EQ(viewer->animate, c.animate);
    EXPECT_EQ(culling(), c.culling);
    EXPECT_EQ(polygonMode(), GLint(c.mode));
    EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), view);
    EXPECT_EQ(framesDrawnNow(), 1);
}

// Starting from the viewer's initial flags: spin off, axes and animation on.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    testing::Values(KeyCase{' ', false, GL_FILL, true, true, true, false, GL_FILL},
                    KeyCase{'a', false, GL_FILL, false, false, true, false, GL_FILL},
                    KeyCase{'r', false, GL_FILL, false, true, false, false, GL_FILL},
                    KeyCase{'c', false, GL_FILL, false, true, true, true, GL_FILL},
                    KeyCase{'c', true, GL_LINE, false, true, true, true, GL_LINE},
                    KeyCase{'n', true, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{'n', false, GL_LINE, false, true, true, false, GL_LINE},
                    KeyCase{'l', false, GL_FILL, false, true, true, false, GL_LINE},
                    KeyCase{'l', true, GL_LINE, false, true, true, true, GL_LINE},
                    KeyCase{'f', false, GL_LINE, false, true, true, false, GL_FILL},
                    KeyCase{'f', true, GL_FILL, false, true, true, true, GL_FILL},
                    // upper case and unlisted keys: only a frame
                    KeyCase{'Q', true, GL_LINE, false, true, true, true, GL_LINE},
                    KeyCase{'A', false, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{'R', false, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{'S', false, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{'C', false, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{'L', false, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{'x', false, GL_LINE, false, true, true, false, GL_LINE},
                    KeyCase{'0', false, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{'\r', true, GL_FILL, false, true, true, true, GL_FILL},
                    KeyCase{0, false, GL_FILL, false, true, true, false, GL_FILL},
                    KeyCase{255, false, GL_FILL, false, true, true, false, GL_FILL}));

TEST_F(CommandTest, TogglesComeBackAfterTwoPresses) {
    const float steeringBefore = steeringAngle;
    for (unsigned char key : {' ', 'a', 'r'}) {
        viewer->keyPressed(key);
    }
    viewer->display(); // frozen: nothing moves
    EXPECT_EQ(steeringAngle, steeringBefore);
    for (unsigned char key : {' ', 'a', 'r'}) {
        viewer->keyPressed(key);
    }
    EXPECT_FALSE(viewer->spin);
    EXPECT_TRUE(viewer->showAxes);
    EXPECT_TRUE(viewer->animate);
    viewer->display(); // and the animation resumes from where it stopped
    EXPECT_EQ(steeringAngle, steeringBefore + 0.5f);
}

TEST(QuitKeys, EndTheProcessWithStatusZero) {
    for (unsigned char key : {static_cast<unsigned char>(27), static_cast<unsigned char>('q')}) {
        EXPECT_EXIT(VehicleViewer().keyPressed(key), testing::ExitedWithCode(0), "")
            << "key " << int(key);
    }
}

TEST_F(CommandTest, IdleTurnsTheSceneOneDegreeWhileSpinningAndAlwaysRequestsAFrame) {
    viewer->idle();
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX), viewerCamera()), 1e-6);
    EXPECT_EQ(framesDrawnNow(), 1);

    viewer->spin = true;
    for (int turn = 1; turn <= 3; ++turn) {
        viewer->idle();
        EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX),
                                multiply(viewerCamera(), rotationAboutY(turn))),
                  1e-6)
            << "after " << turn << " idle calls";
        EXPECT_EQ(framesDrawnNow(), 1);
    }
}

struct DragCase {
    double dx, dy, degrees;
};

class DragTest : public CommandTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TurnsTheSceneBy20DegreesPerUnitOfHorizontalDrag) {
    viewer->dragged(GetParam().dx, GetParam().dy);
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX),
                            multiply(viewerCamera(), rotationAboutY(GetParam().degrees))),
              1e-6)
        << toString(currentMatrix(GL_MODELVIEW_MATRIX));
    EXPECT_EQ(framesDrawnNow(), 0) << "a drag leaves the next frame to idle";
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         testing::Values(DragCase{1.0, 0, 20},   // 102 pixels right
                                         DragCase{-1.0, 0, -20}, // 102 pixels left
                                         DragCase{1 / 102.0, 0, 20 / 102.0},
                                         DragCase{0, 1.0, 0}, // vertical only
                                         DragCase{0, -3.5, 0}, DragCase{0.5, 2.0, 10}));

TEST_F(CommandTest, SpinAndDragTurnsAccumulateAboutTheSameAxis) {
    viewer->spin = true;
    viewer->idle();
    viewer->dragged(-0.25, 0.3);
    viewer->idle();
    viewer->dragged(18.0, 0); // 360 degrees: a whole turn
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX),
                            multiply(viewerCamera(), rotationAboutY(1 - 5 + 1))),
              1e-5);
}

TEST_F(CommandTest, AMillionSpinTurnsLeaveNoDrift) {
    viewer->spin = true;
    for (int turn = 0; turn < 1000000; ++turn) {
        viewer->idle();
    }
    const Matrix expected = multiply(viewerCamera(), rotationAboutY(std::fmod(1e6, 360.0)));
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX), expected), 1e-5)
        << toString(currentMatrix(GL_MODELVIEW_MATRIX));
    // The requests of a million idle calls add up to a single frame.
    EXPECT_EQ(framesDrawnNow(), 1);
}

} // namespace
