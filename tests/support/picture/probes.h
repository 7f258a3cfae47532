#pragma once

#include <gtest/gtest.h>

#include "picture.h"

namespace testsupport {

// A colour told with a tolerance, so that shading differences between Mesa
// versions (and the coarser channels of a 16-bit screen) do not matter, and
// the words that say what it is.
struct ColourProbe {
    const char* name;
    bool (*matches)(Picture::Colour);
};

extern const ColourProbe white, dark, reddish, greenish, bluish;

// Passes when the pixel matches. Either way the result says, as in "Probe
// colour at (3, 3): expected white (every channel above 240), observed (12,
// 200, 30)", what was looked for and what is there.
testing::AssertionResult probeColour(const Picture& picture, WindowPoint point,
                                     const ColourProbe& expected);

// Passes when any pixel within `radius` of the point matches; the result
// names that pixel and its colour, or else the colour observed at the point.
testing::AssertionResult probeNear(const Picture& picture, WindowPoint point, int radius,
                                   const ColourProbe& expected);

// How many pixels match.
int countPixels(const Picture& picture, const ColourProbe& probe);

} // namespace testsupport
