// The viewer's first frame in a fresh process: the model's starting state.

#include "main/freshprocess.h"
#include "viewerfixture.h"

using namespace testsupport;

// A separate process is needed because the angles and quadrics are globals: the viewer fixture
// resets the angles but not the quadrics, which drawCylinder creates on first use and keeps.
TEST(ViewerStartup, FlagsAndModelStartAtRest) {
    inFreshProcess([] {
        const VehicleViewer viewer;
        EXPECT_TRUE(viewer.animate);
        EXPECT_FALSE(viewer.spin);
        EXPECT_TRUE(viewer.showAxes);
        EXPECT_EQ(wheelAngle, 0.0);
        EXPECT_EQ(steeringAngle, 0.0f);
        EXPECT_EQ(steeringStep, 0.5f);
        EXPECT_EQ(sideQuadric, nullptr);
        EXPECT_EQ(capQuadric, nullptr);
    });
}

TEST(ViewerStartup, FirstAnimatedFrameTurnsWheelsOneAndTwoDegreesAndSteersHalfADegree) {
    inFreshProcess([] {
        ensureTestWindow();
        VehicleViewer viewer;
        viewer.init();
        viewer.reshape(400, 400);

        // The front wheel is drawn first, inside the front assembly.
        viewer.drawFrontAssembly();
        EXPECT_EQ(wheelAngle, 1.0) << "the front wheel's spokes";
        wheelAngle = 0.0;

        // drawVehicle first adds the 0.5 step to the steering, then each drawWheel adds 1 before
        // drawing its spokes: the front wheel turns at 1, the rear at 2.
        viewer.display();
        EXPECT_EQ(wheelAngle, 2.0) << "the rear wheel's spokes, one degree ahead";
        EXPECT_EQ(steeringAngle, 0.5f);
        EXPECT_NE(sideQuadric, nullptr);
        EXPECT_NE(capQuadric, nullptr);
    });
}
