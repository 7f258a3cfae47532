// Keys, idle spin and drag rotation, as flags, GL state and matrices.

#include <GL/freeglut.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "gl/screenwindow.h"
#include "viewerfixture.h"

namespace {

using namespace testsupport;

// Calls the viewer's key, idle and drag handlers directly and checks the flags, GL state, matrices
// and redraws that follow. SetUp puts the window on screen, starts the viewer and drains the
// redisplays that startup left pending, in that order, so that framesDrawnNow() later counts the
// requests of the call under test. The parameterized fixtures add tables of key presses and drags
// to this base, while the quit keys have a fixture of their own because they end the process.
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
        // GLUT merges the redisplay requests made between two passes of its loop, so a result of 1
        // means at least one request, not exactly one.
        viewer->frames = 0;
        pumpPendingEvents();
        return viewer->frames;
    }

    static bool culling() {
        return glIsEnabled(GL_CULL_FACE);
    }
    static GLint polygonMode() {
        // GL writes two values here, the front mode and the back mode, so the array needs room for
        // both.
        GLint modes[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], modes[1]) << "front and back differ";
        return modes[0];
    }

    // Open for the whole test, so an X error on any connection of the process fails it.
    XSession x;
};

// What the keys act on: the viewer's flags and GL's culling and polygon mode.
struct ViewState {
    // The defaults are the state of a freshly started viewer, so a case in the table names just
    // the fields that differ.
    bool spin = false, showAxes = true, animate = true, culling = false;
    GLenum polygonMode = GL_FILL;
};

void PrintTo(const ViewState& state, std::ostream* out) {
    *out << (state.spin ? "spinning" : "not spinning") << ", axes "
         << (state.showAxes ? "shown" : "hidden") << ", animation "
         << (state.animate ? "on" : "off") << ", culling " << (state.culling ? "on" : "off") << ", "
         << (state.polygonMode == GL_LINE ? "wireframe" : "filled");
}

// One key press, with the whole state before and after it: a field that should stay put is checked
// as well as the one that should change.
struct KeyCase {
    unsigned char key;
    ViewState before, after;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << "key " << int(c.key) << " from ";
    PrintTo(c.before, out);
}

class KeyTest : public CommandTest, public testing::WithParamInterface<KeyCase> {
  protected:
    // Sets the state without going through any key, so a case does not depend on another key
    // working.
    void setState(const ViewState& state) {
        viewer->spin = state.spin;
        viewer->showAxes = state.showAxes;
        viewer->animate = state.animate;
        state.culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, state.polygonMode);
    }
    void expectState(const ViewState& state) {
        EXPECT_EQ(viewer->spin, state.spin);
        EXPECT_EQ(viewer->showAxes, state.showAxes);
        EXPECT_EQ(viewer->animate, state.animate);
        EXPECT_EQ(culling(), state.culling);
        EXPECT_EQ(polygonMode(), GLint(state.polygonMode));
    }
};

TEST_P(KeyTest, ChangesItsOwnStateOnlyAndRequestsAFrame) {
    const KeyCase& c = GetParam();
    setState(c.before);
    const Matrix view = currentMatrix(GL_MODELVIEW_MATRIX);

    viewer->keyPressed(c.key);

    // Checked before framesDrawnNow() handles events, so that what is seen is the work of the key
    // and not of the frame it requested.
    expectState(c.after);
    EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), view);
    EXPECT_EQ(framesDrawnNow(), 1);
}

constexpr ViewState start{};
// Differs from the start in both GL switches: c and l pressed here must change nothing, which
// shows that they set their switch and do not toggle it.
constexpr ViewState culledWireframe{.culling = true, .polygonMode = GL_LINE};

// Space, a and r are toggles and appear in both directions. The keys c, n, l and f set a fixed
// value, so they are also tried where that value already holds, or with the other switch changed,
// to show that it is left alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    testing::Values(
        KeyCase{' ', start, {.spin = true}}, KeyCase{' ', {.spin = true}, start},
        KeyCase{'a', start, {.showAxes = false}}, KeyCase{'a', {.showAxes = false}, start},
        KeyCase{'r', start, {.animate = false}}, KeyCase{'r', {.animate = false}, start},
        KeyCase{'c', start, {.culling = true}}, KeyCase{'c', culledWireframe, culledWireframe},
        KeyCase{'n', {.culling = true}, start},
        KeyCase{'n', {.polygonMode = GL_LINE}, {.polygonMode = GL_LINE}},
        KeyCase{'l', start, {.polygonMode = GL_LINE}},
        KeyCase{'l', culledWireframe, culledWireframe},
        KeyCase{'f', {.polygonMode = GL_LINE}, start},
        KeyCase{'f', {.culling = true}, {.culling = true}},
        // Upper case is not a command: only a frame.
        KeyCase{'Q', culledWireframe, culledWireframe}, KeyCase{'A', start, start},
        KeyCase{'R', start, start}, KeyCase{'L', start, start},
        KeyCase{'F', {.polygonMode = GL_LINE}, {.polygonMode = GL_LINE}},
        KeyCase{'C', start, start}, KeyCase{'N', {.culling = true}, {.culling = true}},
        KeyCase{' ', culledWireframe, {.spin = true, .culling = true, .polygonMode = GL_LINE}}),
    [](const testing::TestParamInfo<KeyCase>& info) {
        // GoogleTest needs unique names made of letters, digits and underscores. Space becomes its
        // code and the index tells repeated keys apart: the first case is code32_0, the last
        // code32_21.
        const unsigned char key = info.param.key;
        return (std::isalpha(key) ? std::string(1, static_cast<char>(key))
                                  : "code" + std::to_string(key)) +
               "_" + std::to_string(info.index);
    });

// The keys of the controls table; every other code of the 256 is no command.
constexpr unsigned char commandKeys[] = {27, 'q', ' ', 'a', 'r', 'c', 'n', 'l', 'f'};

// Each code on its own, from the same state, so that a key that does
// something cannot hide behind a later one that undoes it.
TEST_F(CommandTest, EveryOtherKeyCodeOnlyRequestsAFrame) {
    // Both matrices are read once, since none of the keys tried may change them.
    const Matrix view = currentMatrix(GL_MODELVIEW_MATRIX);
    const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    for (int code = 0; code < 256; ++code) {
        const unsigned char key = static_cast<unsigned char>(code);
        if (std::find(std::begin(commandKeys), std::end(commandKeys), key) !=
            std::end(commandKeys)) {
            continue;
        }
        SCOPED_TRACE("key code " + std::to_string(code));
        viewer->keyPressed(key);
        EXPECT_FALSE(viewer->spin);
        EXPECT_TRUE(viewer->showAxes);
        EXPECT_TRUE(viewer->animate);
        EXPECT_FALSE(culling());
        EXPECT_EQ(polygonMode(), GL_FILL);
        EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), view);
        EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(framesDrawnNow(), 1);
        // EXPECT does not stop the loop, and a state changed by one key would make the codes after
        // it fail as well.
        if (HasFailure()) {
            return; // the first key that does something is enough
        }
    }
}

TEST_F(CommandTest, TogglesComeBackAfterTwoPresses) {
    // Read here and not taken to be 0, because the frames drawn during SetUp may have moved the
    // steering.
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
    // One frame adds one step. Halves are exact in a float, so the comparison needs no tolerance.
    EXPECT_EQ(steeringAngle, steeringBefore + 0.5f);
}

// Exits with status 3 if GLUT is still up when the process's exit handlers
// run: its window, and the window's GL context, should be gone by then.
void failIfGlutIsStillUp() {
    if (glutGet(GLUT_INIT_STATE)) {
        // Calling exit again from an exit handler is undefined; _Exit ends the process at once
        // with this status.
        std::_Exit(3);
    }
}

class QuitKeys : public ViewerTest {};

TEST_F(QuitKeys, EndTheProcessWithStatusZeroOnceTheWindowIsReleased) {
    startViewer();
    for (unsigned char key : {static_cast<unsigned char>(27), static_cast<unsigned char>('q')}) {
        // The block runs in a child process, so the test survives the exit and can try the second
        // key. Exit handlers run in reverse order of registration, so the check, registered just
        // before the key press, runs ahead of those registered earlier, and GLUT must already be
        // down by then. If the key press returned without exiting, the expectation would fail.
        EXPECT_EXIT(
            {
                std::atexit(failIfGlutIsStillUp);
                viewer->keyPressed(key);
            },
            testing::ExitedWithCode(0), "")
            << "key " << int(key) << " (status 3: GLUT and its window were still up at exit)";
    }
}

TEST_F(CommandTest, IdleTurnsTheSceneOneDegreeWhileSpinningAndAlwaysRequestsAFrame) {
    viewer->idle();
    // Without spin, idle must leave the camera's matrix as it was and still ask for a frame.
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX), viewerCamera()), 1e-6);
    EXPECT_EQ(framesDrawnNow(), 1);

    viewer->spin = true;
    for (int turn = 1; turn <= 3; ++turn) {
        viewer->idle();
        // The rotation stands to the right of the camera, so the scene turns about its own y axis
        // and not the screen's. After the third call the angle is 3 degrees.
        EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX),
                                multiply(viewerCamera(), rotationAboutY(turn))),
                  1e-6)
            << "after " << turn << " idle calls";
        EXPECT_EQ(framesDrawnNow(), 1);
    }
}

// A drag in units of 102 pixels, and the turn it should give: 0.5 across is 51 pixels and turns
// the scene 10 degrees, whatever dy is.
struct DragCase {
    double dx, dy, degrees;
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << "drag " << c.dx << ", " << c.dy;
}

class DragTest : public CommandTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TurnsTheSceneBy20DegreesPerUnitOfHorizontalDrag) {
    viewer->dragged(GetParam().dx, GetParam().dy);
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX),
                            multiply(viewerCamera(), rotationAboutY(GetParam().degrees))),
              1e-6)
        << toString(currentMatrix(GL_MODELVIEW_MATRIX));
    // Zero can be expected because SetUp has already drained the window's own redisplays.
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
    // The steps are 1, then -0.25 x 20 = -5, then 1, then 18 x 20 = 360, which is a whole turn and
    // drops out: -3 degrees in all.
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX),
                            multiply(viewerCamera(), rotationAboutY(1 - 5 + 1))),
              1e-5);
}

TEST_F(CommandTest, AMillionSpinTurnsLeaveNoDrift) {
    viewer->spin = true;
    // No events are handled inside the loop, so the redisplay requests stay pending until the end.
    for (int turn = 0; turn < 1000000; ++turn) {
        viewer->idle();
    }
    // A million degrees is 2777 whole turns and 280 degrees. Rounding errors that added up over
    // the calls would push the matrix past the tolerance.
    const Matrix expected = multiply(viewerCamera(), rotationAboutY(std::fmod(1e6, 360.0)));
    EXPECT_LT(maxDifference(currentMatrix(GL_MODELVIEW_MATRIX), expected), 1e-5)
        << toString(currentMatrix(GL_MODELVIEW_MATRIX));
    // The requests of a million idle calls add up to a single frame.
    EXPECT_EQ(framesDrawnNow(), 1);
}

} // namespace
