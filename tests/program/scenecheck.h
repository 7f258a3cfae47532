#pragma once

// Whether the viewer shows its scene, as a person would tell at a glance:
// the slab, the three axes and the white background, where the projection
// puts them.

#include <gtest/gtest.h>

#include <string>

#include "driver/viewerdriver.h"
#include "facts/windowprojection.h"
#include "picture/probes.h"

namespace testsupport {

// Holds the animation still and looks at the picture; a failure names the
// part, the pixel and its colour, and keeps the picture as `name`.
inline testing::AssertionResult showsTheScene(ViewerDriver& viewer, const std::string& name) {
    const Picture picture = viewer.freeze();
    struct Part {
        const char* what;
        double x, y, z;
        const ColourProbe& looks;
    };
    const Part parts[] = {
        {"the slab's top", -0.9, -0.25, 0.7, greenish},
        {"the slab's front face", 0.0, -0.3, 1.0, greenish},
        {"the x axis", 0.9, 0.0, 0.0, reddish},
        {"the y axis", 0.0, 0.8, 0.0, greenish},
        {"the z axis", 0.0, 0.0, 1.5, bluish},
    };
    for (const Part& part : parts) {
        if (testing::AssertionResult seen =
                probeNear(picture, projectToWindow(part.x, part.y, part.z), 1, part.looks);
            !seen) {
            return testing::AssertionFailure() << part.what << " is not there: " << seen.message()
                                               << "; " << viewer.keep(picture, name);
        }
    }
    if (testing::AssertionResult corner = probeColour(picture, {3, 3}, white); !corner) {
        return testing::AssertionFailure()
               << "no white background: " << corner.message() << "; " << viewer.keep(picture, name);
    }
    return testing::AssertionSuccess();
}

} // namespace testsupport
