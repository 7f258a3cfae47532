// The bridges called as GLUT calls them, on the test's own 400 x 400 window.

#include <GL/glut.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "facts/viewerfacts.h"
#include "gl/glwindow.h"
#include "main/capturedoutput.h"
#include "recordingapplication.h"

namespace {

using namespace testsupport;
using Call = RecordingApplication::Call;

// Gives each test a window, no button held and an application with an empty record. The bridges
// keep their state in globals, which outlive a test, so SetUp() has to reset what the test before
// may have left.
class BridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        ensureTestWindow();
        // Done before the application is created, so these releases cannot appear in its record.
        // The range covers the three mouse buttons and the wheel's button 3 used below.
        for (int button = 0; button < 8; ++button) { // none held from an earlier test
            mouseCallback(button, GLUT_UP, 0, 0);
        }
        application = std::make_unique<RecordingApplication>();
        // The expected positions below are worked out for this height: a y of 100 from GLUT
        // becomes 400 - 100 = 300.
        ASSERT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 400);
    }
    std::unique_ptr<RecordingApplication> application;
};

// A press as GLUT reports it, with y counted downwards from the top, and what the application
// should receive. flippedY is 400 - glutY, written out so that the test does not repeat the
// calculation it checks.
struct PressCase {
    int button, x, glutY;
    bool notLeftButton;
    int flippedY;
};

// GoogleTest finds this by its name and argument type and uses it to describe the case in a
// failure.
void PrintTo(const PressCase& c, std::ostream* out) {
    *out << "button " << c.button << " at (" << c.x << ", " << c.glutY << ")";
}

class PressTest : public BridgeTest, public testing::WithParamInterface<PressCase> {};

// The whole record is compared, so a second call would fail the test as well. The record holds its
// arguments as doubles, hence a flag of 1 or 0.
TEST_P(PressTest, FlipsYAndRemembersThePosition) {
    const PressCase& c = GetParam();
    mouseCallback(c.button, GLUT_DOWN, c.x, c.glutY);
    EXPECT_EQ(application->calls,
              (std::vector<Call>{
                  {"mousePressed", {double(c.notLeftButton), double(c.x), double(c.flippedY)}}}));
    EXPECT_EQ(lastMouseX, c.x);
    EXPECT_EQ(lastMouseY, c.flippedY);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressTest,
                         testing::Values(PressCase{GLUT_LEFT_BUTTON, 10, 0, false, 400},
                                         PressCase{GLUT_LEFT_BUTTON, 0, 399, false, 1},
                                         PressCase{GLUT_MIDDLE_BUTTON, 200, 100, true, 300},
                                         PressCase{GLUT_RIGHT_BUTTON, 399, 250, true, 150},
                                         PressCase{3, 5, 5, true, 395}), // wheel
                         [](const testing::TestParamInfo<PressCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores;
                             // the first case becomes "button0At10x0".
                             return "button" + std::to_string(info.param.button) + "At" +
                                    std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.glutY);
                         });

// The position stays that of the press, (30, 400 - 40), although both releases happen elsewhere.
TEST_F(BridgeTest, ReleaseCallsNothingAndKeepsTheRememberedPosition) {
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_DOWN, 30, 40);
    application->calls.clear();
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_UP, 300, 200);
    mouseCallback(GLUT_RIGHT_BUTTON, GLUT_UP, 100, 100);
    EXPECT_TRUE(application->calls.empty());
    EXPECT_EQ(lastMouseX, 30);
    EXPECT_EQ(lastMouseY, 360);
}

// One drag step and the line it should print to standard output.
struct DragCase {
    const char* name;
    int toX, toGlutY; // after a press at (100, 100) in GLUT's coordinates
    std::string trace;
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name;
}

class DragStepTest : public BridgeTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragStepTest, ScalesTheStepAndTracesIt) {
    const DragCase& c = GetParam();
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    application->calls.clear();

    // Capturing starts after the press, so the text compared is that of the step alone.
    CapturedStdout output;
    motionCallback(c.toX, c.toGlutY);
    EXPECT_EQ(output.text(), c.trace);

    // The doubles are compared exactly. Multiplying by the reciprocal can differ from dividing in
    // the last bit, so the form of the expression matters. For "diagonal" the step is 51 and 100 -
    // 151 = -51, which gives 0.5 and -0.495146.
    const double rawDx = c.toX - 100, rawDy = 100 - c.toGlutY;
    EXPECT_EQ(application->calls,
              (std::vector<Call>{{"mouseMoved", {double(c.toX), double(400 - c.toGlutY)}},
                                 {"dragged", {rawDx * (1.0 / 102), rawDy * (1.0 / 103)}}}));
    EXPECT_EQ(lastMouseX, c.toX);
    EXPECT_EQ(lastMouseY, 400 - c.toGlutY);
}

// A step of 102 pixels across or 103 up counts as 1. "fullUnitUp" needs a y of -3 for that, 100 -
// (-3) = 103, so it also covers a pointer above the window's top edge.
INSTANTIATE_TEST_SUITE_P(
    Steps, DragStepTest,
    testing::Values(DragCase{"onePixelRight", 101, 100, traceLine("0.00980392/0")},
                    DragCase{"onePixelLeft", 99, 100, traceLine("-0.00980392/0")},
                    DragCase{"onePixelUp", 100, 99, traceLine("0/0.00970874")},
                    DragCase{"onePixelDown", 100, 101, traceLine("0/-0.00970874")},
                    DragCase{"fullUnitRight", 202, 100, traceLine("1/0")},
                    DragCase{"fullUnitUp", 100, -3, traceLine("0/1")},
                    DragCase{"diagonal", 151, 151, traceLine("0.5/-0.495146")},
                    DragCase{"noMove", 100, 100, traceLine("0/0")}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// The second motion repeats the position and must give zero. The third goes back 102 pixels and
// down 103, hence -1/-1; measured from the press it would be 0/-1.
TEST_F(BridgeTest, EachStepMeasuresFromThePreviousOne) {
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    CapturedStdout output;
    motionCallback(102, 0);
    motionCallback(102, 0);
    motionCallback(0, 103);
    EXPECT_EQ(output.text(), traceLine("1/0") + traceLine("0/0") + traceLine("-1/-1"));
}

// Puts `file` on descriptor 1 for the life of the object, then the test's own
// standard output back.
class StandardOutputOn {
  public:
    explicit StandardOutputOn(int file) : saved_(dup(STDOUT_FILENO)) {
        // Text still buffered belongs to the old output and must leave before the descriptor
        // changes. The destructor does not flush, so only what has been written by then reaches
        // `file`.
        std::fflush(stdout);
        dup2(file, STDOUT_FILENO);
    }
    ~StandardOutputOn() {
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StandardOutputOn(const StandardOutputOn&) = delete;
    StandardOutputOn& operator=(const StandardOutputOn&) = delete;

  private:
    int saved_;
};

TEST_F(BridgeTest, AFailedTraceLosesOnlyItsOwnLine) {
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    // Linux's /dev/full fails every write as a full disk would.
    const int full = open("/dev/full", O_WRONLY);
    int pipeFds[2];
    ASSERT_GE(full, 0);
    ASSERT_EQ(pipe(pipeFds), 0);
    {
        StandardOutputOn fullDevice(full);
        motionCallback(202, 100); // its line cannot be written
    }
    {
        StandardOutputOn pipe(pipeFds[1]);
        motionCallback(203, 100); // the output takes lines again
    }
    // read() reports the end of a pipe only once no write end is open. The copy on descriptor 1
    // went with the object above; without closing this one too, the loop below would wait for
    // ever.
    close(full);
    close(pipeFds[1]);
    std::string arrived;
    char chunk[256];
    for (ssize_t got; (got = read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
        arrived.append(chunk, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    // One pixel, 203 - 202: the step whose line was lost still moved the remembered position.
    EXPECT_EQ(arrived, traceLine("0.00980392/0"));
    EXPECT_TRUE(std::cout.good());
    // One press, then mouseMoved and dragged for each of the two steps.
    EXPECT_EQ(application->calls.size(), 5u) << "the failed step still turned and moved on";
    EXPECT_EQ(lastMouseX, 203);
}

// Some toolkits (freeglut on big-endian machines) report motion with a button
// held as motion without one; while a press is held, it is a drag step all
// the same.
TEST_F(BridgeTest, MotionReportedWithoutAButtonDragsOnlyWhileOneIsHeld) {
    CapturedStdout output;
    passiveMotionCallback(50, 50); // nothing held yet
    mouseCallback(GLUT_RIGHT_BUTTON, GLUT_DOWN, 100, 100);
    passiveMotionCallback(101, 100);
    // A second button goes down and the first comes up, so the drag must go on as long as either
    // is held. This press is at the current position, which makes the next step one pixel again.
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_DOWN, 101, 100);
    mouseCallback(GLUT_RIGHT_BUTTON, GLUT_UP, 101, 100);
    passiveMotionCallback(102, 100); // the left button is still held
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_UP, 102, 100);
    passiveMotionCallback(150, 150); // and now none
    EXPECT_EQ(output.text(), traceLine("0.00980392/0") + traceLine("0.00980392/0"));
    // The motions to (50, 50) and (150, 150) are absent: with no button held they reach neither
    // the application nor the trace.
    EXPECT_EQ(application->calls, (std::vector<Call>{{"mousePressed", {1.0, 100.0, 300.0}},
                                                     {"mouseMoved", {101.0, 300.0}},
                                                     {"dragged", {1.0 / 102, 0.0}},
                                                     {"mousePressed", {0.0, 101.0, 300.0}},
                                                     {"mouseMoved", {102.0, 300.0}},
                                                     {"dragged", {1.0 / 102, 0.0}}}));
    EXPECT_EQ(lastMouseX, 102);
}

// The pointer position that GLUT sends along, such as 17 and 230, must not turn up in the record.
TEST_F(BridgeTest, KeysPassOnlyTheCharacter) {
    keyboardCallback('x', 17, 230);
    keyboardCallback(27, 0, 0);
    EXPECT_EQ(application->calls,
              (std::vector<Call>{{"keyPressed", {double('x')}}, {"keyPressed", {27.0}}}));
}

// A height of 0 is passed on as it is, so dividing by it is for the application to avoid.
TEST_F(BridgeTest, DisplayReshapeAndIdleReachTheApplication) {
    displayCallback();
    reshapeCallback(640, 0);
    idleCallback();
    EXPECT_EQ(application->calls,
              (std::vector<Call>{{"display", {}}, {"reshape", {640.0, 0.0}}, {"idle", {}}}));
}

// The application built last takes over the pointer. Both are destroyed at the end of the block,
// the second one first, and the pointer is null afterwards.
TEST(ApplicationLifetime, RegistersItselfAndClearsThePointerWhenDestroyed) {
    {
        RecordingApplication first;
        EXPECT_EQ(currentApplication, &first);
        RecordingApplication second;
        EXPECT_EQ(currentApplication, &second);
    }
    EXPECT_EQ(currentApplication, nullptr);
}

} // namespace
