// What a person sees when the viewer opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/viewerdriver.h"
#include "facts/viewerfacts.h"
#include "facts/windowprojection.h"
#include "gl/glxvisual.h"
#include "picture/icon.h"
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
    // Without a back buffer a frame would be drawn in plain view, and a grab could catch it half
    // done.
    EXPECT_TRUE(hasBackBuffer(viewer.x, viewer.window)) << "frames are presented whole";
}

// What a desktop shows for the window in its title bar and task list, and
// how it finds the window's process.
TEST(ViewerWindow, CarriesTheProgramsIconAndItsProcess) {
    ViewerDriver viewer;
    // _NET_WM_ICON is one flat list of cardinals: a width, a height, then a cardinal per pixel,
    // image after image. A 16x16 image takes 2 + 256 = 258 of them.
    const std::vector<IconImage> shown =
        iconImagesOfProperty(viewer.x.windowCardinals(viewer.window, "_NET_WM_ICON"));
    // Without this stop the loop below would have nothing to compare, and a window with no icon
    // would pass.
    ASSERT_FALSE(shown.empty()) << "the window has no icon (_NET_WM_ICON)";
    const std::vector<IconImage> artwork = iconImagesOfIcoFile(ICO_PATH);
    // The check runs one way: each image on the window must be in the file, but a size found only
    // in the file is no failure.
    for (const IconImage& image : shown) {
        const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        const auto same = std::find_if(artwork.begin(), artwork.end(), [&](const IconImage& icon) {
            return icon.width == image.width && icon.height == image.height;
        });
        // The failure is recorded without ending the test, so the remaining sizes are still
        // compared; the else keeps the end iterator from being dereferenced.
        if (same == artwork.end()) {
            ADD_FAILURE() << "the window's " << size << " icon is none of " << ICO_PATH
                          << "'s sizes";
        } else {
            EXPECT_EQ(firstDifference(image, *same), "")
                << "the window's " << size << " icon against " << ICO_PATH << "'s";
        }
    }
    // The whole list is compared, so an empty one or a second value fails as well as a wrong
    // process.
    EXPECT_EQ(viewer.x.windowCardinals(viewer.window, "_NET_WM_PID"),
              std::vector<unsigned long>{static_cast<unsigned long>(viewer.process.pid())})
        << "the window's _NET_WM_PID, against the viewer's process";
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

    // World x runs to the right, y up and z towards the viewer. The slab's top, at y = -0.25, lies
    // just under the tyres' bottom at -0.22.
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
    // Each corner is taken 3 pixels in: 396 is 399 - 3, in a window 400 wide.
    for (WindowPoint corner : {WindowPoint{3, 3}, {396, 3}, {3, 396}, {396, 396}}) {
        EXPECT_TRUE(probeColour(picture, corner, white)) << viewer.keep(picture, "scene");
    }
    // This tests the projection alone, not the picture: 200 is half the window's width.
    EXPECT_LT(projectToWindow(-0.5, -0.22, 0).x, 200) << "the front wheel is left of centre";

    // The slab's front face is turned away from the light's height: darker
    // than its top.
    const WindowPoint top = projectToWindow(-0.9, -0.25, 0.7);
    // Both points were probed as greenish above, so green is the channel that tells their
    // brightness apart.
    const WindowPoint front = projectToWindow(0.0, -0.3, 1.0);
    EXPECT_GT(picture.at(top.x, top.y).green, picture.at(front.x, front.y).green);
}

} // namespace
