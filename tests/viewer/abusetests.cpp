// Hostile input through the bridges, as GLUT would deliver it, and a long run.

#include <array>
#include <random>
#include <sstream>

#include "facts/viewerfacts.h"
#include "main/capturedoutput.h"
#include "viewerfixture.h"

namespace {

using namespace testsupport;

// Plays GLUT's part by calling the viewer's callbacks directly, with key codes, sizes and
// positions a user would rarely produce. SetUp starts the viewer and then records the model-view
// stack depth; frame() draws and compares with that record, so it must not run before SetUp has
// finished. The tests mix events with such frames, and end by checking that the viewer still
// reacts to a key.
class AbuseTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        startViewer();
        depth = modelViewDepth();
    }

    // A frame as GLUT asks for it, checked for the classic faults.
    void frame() {
        displayCallback();
        // GL keeps an error until it is asked for, so this also catches one raised by the events
        // since the last frame.
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        ASSERT_EQ(modelViewDepth(), depth);
    }

    GLint depth = 0;
};

TEST_F(AbuseTest, EveryKeyCodeButTheQuitKeysIsHandled) {
    for (int code = 0; code < 256; ++code) {
        if (code == 27 || code == 'q') {
            continue;
        }
        keyboardCallback(static_cast<unsigned char>(code), 0, 0);
        // An ASSERT inside frame() leaves just frame(); this wrapper makes it end the test too.
        ASSERT_NO_FATAL_FAILURE(frame()) << "after key " << code;
    }
    // Each toggle was pressed once; among the GL switches the later key won.
    EXPECT_TRUE(viewer->spin);
    EXPECT_FALSE(viewer->showAxes);
    EXPECT_FALSE(viewer->animate);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << "n (110) after c (99)";
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE) << "l (108) after f (102)";

    // Still answering: r brings the animation back.
    keyboardCallback('r', 0, 0);
    const double before = wheelAngle;
    frame();
    // Both wheels advance the shared angle in a frame, and it wraps above 360: from 359 it goes to
    // 360, then to 1.
    EXPECT_EQ(wheelAngle, std::fmod(before + 1, 360) + 1);
}

TEST_F(AbuseTest, ARandomStormOfTenThousandEventsLosesNothing) {
    // The fixed seed lets a failing event number be reached again.
    std::mt19937 random(20261222);
    // The quit keys, 27 and q, must stay out of this list, since they would end the test process.
    const unsigned char keys[] = {' ', 'a', 'r', 'c', 'n', 'l', 'f', 'Q', 'A', 'x', '7', 200};
    const int sizes[] = {0, 1, 2, 3, 17, 400, 999, 2000};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int motions = 0;

    CapturedStdout output;
    for (int event = 0; event < 10000; ++event) {
        const int x = pick(2401) - 200, y = pick(2401) - 200; // also outside the window
        switch (pick(6)) {
        case 0:
            motionCallback(x, y);
            ++motions;
            break;
        case 1:
            mouseCallback(pick(5), pick(2) ? GLUT_DOWN : GLUT_UP, x, y); // buttons 1 to 5
            break;
        case 2:
            keyboardCallback(keys[pick(sizeof keys)], x, y);
            break;
        case 3:
            reshapeCallback(sizes[pick(8)], sizes[pick(8)]);
            break;
        case 4:
            idleCallback();
            break;
        default:
            ASSERT_NO_FATAL_FAILURE(frame()) << "event " << event;
        }
    }
    const std::string trace = output.text();

    std::istringstream lines(trace);
    int lineCount = 0;
    for (std::string line; std::getline(lines, line); ++lineCount) {
        ASSERT_EQ(line.rfind(tracePrefix, 0), 0u) << line;
    }
    // A motion counts whether or not a button was down at the time.
    EXPECT_EQ(lineCount, motions) << "one line per drag step";

    // The viewer still answers as before.
    reshapeCallback(400, 400);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 400, 400}));
    // The storm leaves the flag either way, so the check compares with its present value.
    const bool animate = viewer->animate;
    keyboardCallback('r', 0, 0);
    EXPECT_NE(viewer->animate, animate);
    frame();
}

} // namespace
