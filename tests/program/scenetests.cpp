// What a person sees when the viewer opens.

#include <gtest/gtest.h>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"
#include "facts/windowprojection.h"
#include "picture/probes.h"
#include "target/target.h"

namespace {

using namespace testsupport;

TEST(ViewerWindow, IsTitledAnd400By400WithTheProgramsClass) {
    ViewerDriver viewer;
    EXPECT_EQ(viewer.x.windowTitle(viewer.window), viewerTitle);
    EXPECT_EQ(viewer.x.windowClass(viewer.window), viewerTarget().windowClass);
    const Geometry geometry = viewer.x.windowGeometry(viewer.window);
    EXPECT_EQ(geometry.width, viewerSize);
    EXPECT_EQ(geometry.height, viewerSize);
    EXPECT_TRUE(viewer.x.doubleBuffered(viewer.window)) << "frames are presented whole";
}

struct Probe {
    const char* what;
    double x, y, z; // a point of the world
    const ColourProbe& looks;
};

TEST(ViewerPicture, ShowsSlabAxesAndTyresOnWhite) {
    ViewerDriver viewer;
    const Picture picture = viewer.freeze();
    ASSERT_EQ(picture.width, viewerSize);

    const Probe probes[] = {
        {"slab top, left front", -0.9, -0.25, 0.7, greenish},
        {"slab top, right back", 0.9, -0.25, -0.7, greenish},
        {"slab front face", 0.0, -0.3, 1.0, greenish},
        {"x axis, right of the scooter", 0.9, 0.0, 0.0, reddish},
        {"y axis, above the deck", 0.0, 0.8, 0.0, greenish},
        {"z axis, before the slab", 0.0, 0.0, 1.5, bluish},
        {"front tyre, bottom", -0.5, -0.22, 0.04, dark},
        {"rear tyre, bottom", 0.3, -0.22, 0.04, dark},
        {"rear tyre, top", 0.3, 0.22, 0.04, dark},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(probeNear(picture, projectToWindow(probe.x, probe.y, probe.z), 1, probe.looks))
            << probe.what << "; " << viewer.keep(picture, "scene");
    }
    for (WindowPoint corner : {WindowPoint{3, 3}, {396, 3}, {3, 396}, {396, 396}}) {
        EXPECT_TRUE(probeColour(picture, corner, white)) << viewer.keep(picture, "scene");
    }
    EXPECT_LT(projectToWindow(-0.5, -0.22, 0).x, 200) << "the front wheel is left of centre";

    // The slab's front face is turned away from the light's height: darker
    // than its top.
    const WindowPoint top = projectToWindow(-0.9, -0.25, 0.7);
    const WindowPoint front = projectToWindow(0.0, -0.3, 1.0);
    EXPECT_GT(picture.at(top.x, top.y).green, picture.at(front.x, front.y).green);
}

} // namespace
