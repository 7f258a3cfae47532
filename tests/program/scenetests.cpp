// What a person sees when the viewer opens.

#include <gtest/gtest.h>

#include "colourprobes.h"
#include "viewerdriver.h"
#include "viewerfacts.h"

namespace {

using namespace testsupport;

TEST(ViewerWindow, IsTitledAnd400By400WithTheProgramsClass) {
    ViewerDriver viewer;
    EXPECT_EQ(viewer.x.windowTitle(viewer.window), viewerTitle);
    // On Linux, what the desktop entry's StartupWMClass names; under Wine,
    // Wine names every window after its program file.
    const char* expectedClass = viewerBuild() == ViewerBuild::windows
                                    ? "scooter-viewer.exe/scooter-viewer.exe"
                                    : "scooter-viewer/scooter-viewer";
    EXPECT_EQ(viewer.x.windowClass(viewer.window), expectedClass);
    int x, y, width, height;
    viewer.x.windowGeometry(viewer.window, x, y, width, height);
    EXPECT_EQ(width, viewerSize);
    EXPECT_EQ(height, viewerSize);
    EXPECT_TRUE(viewer.x.doubleBuffered(viewer.window)) << "frames are presented whole";
}

struct Probe {
    const char* what;
    double x, y, z; // a point of the world
    bool (*looks)(Picture::Colour);
};

TEST(ViewerPicture, ShowsSlabAxesAndTyresOnWhite) {
    ViewerDriver viewer;
    const Picture picture = viewer.freeze();
    ASSERT_EQ(picture.width, viewerSize);

    const Probe probes[] = {
        {"slab top, left front", -0.9, -0.25, 0.7, isGreenish},
        {"slab top, right back", 0.9, -0.25, -0.7, isGreenish},
        {"slab front face", 0.0, -0.3, 1.0, isGreenish},
        {"x axis, right of the scooter", 0.9, 0.0, 0.0, isReddish},
        {"y axis, above the deck", 0.0, 0.8, 0.0, isGreenish},
        {"z axis, before the slab", 0.0, 0.0, 1.5, isBluish},
        {"front tyre, bottom", -0.5, -0.22, 0.04, isDark},
        {"rear tyre, bottom", 0.3, -0.22, 0.04, isDark},
        {"rear tyre, top", 0.3, 0.22, 0.04, isDark},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(anyNear(picture, projectToWindow(probe.x, probe.y, probe.z), 1, probe.looks))
            << probe.what << "; " << viewer.keep(picture, "scene");
    }
    for (WindowPoint corner : {WindowPoint{3, 3}, {396, 3}, {3, 396}, {396, 396}}) {
        EXPECT_TRUE(isWhite(picture.at(corner.x, corner.y)))
            << "corner " << corner.x << "," << corner.y << "; " << viewer.keep(picture, "scene");
    }
    EXPECT_LT(projectToWindow(-0.5, -0.22, 0).x, 200) << "the front wheel is left of centre";

    // The slab's front face is turned away from the light's height: darker
    // than its top.
    const WindowPoint top = projectToWindow(-0.9, -0.25, 0.7);
    const WindowPoint front = projectToWindow(0.0, -0.3, 1.0);
    EXPECT_GT(picture.at(top.x, top.y).green, picture.at(front.x, front.y).green);
}

} // namespace
