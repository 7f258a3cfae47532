/*
 * Judges pixels by tolerant colour rules and words the outcome for GoogleTest. Each rule pairs a
 * predicate with the text that describes it, and the functions take both from the probe they are
 * given, so a new colour needs no change to them. The single-pixel check lets the lookup throw
 * outside the picture, whereas the search clips its square to the picture.
 */
#include "probes.h"

namespace testsupport {

const ColourProbe white{"white (every channel above 240)", [](Picture::Colour c) {
                            return c.red > 240 && c.green > 240 && c.blue > 240;
                        }};
const ColourProbe dark{"dark (every channel below 90)",
                       [](Picture::Colour c) { return c.red < 90 && c.green < 90 && c.blue < 90; }};
const ColourProbe reddish{"reddish (red over 60 above green and blue)", [](Picture::Colour c) {
                              return c.red > c.green + 60 && c.red > c.blue + 60;
                          }};
// The comparison is strict: (100, 131, 100) passes, while (100, 130, 100) does not, since 130 >
// 130 is false.
const ColourProbe greenish{"greenish (green over 30 above red and blue)", [](Picture::Colour c) {
                               return c.green > c.red + 30 && c.green > c.blue + 30;
                           }};
const ColourProbe bluish{"bluish (blue over 60 above red and green)", [](Picture::Colour c) {
                             return c.blue > c.red + 60 && c.blue > c.green + 60;
                         }};

testing::AssertionResult probeColour(const Picture& picture, WindowPoint point,
                                     const ColourProbe& expected) {
    const Picture::Colour observed = picture.at(point.x, point.y);
    testing::AssertionResult result =
        expected.matches(observed) ? testing::AssertionSuccess() : testing::AssertionFailure();
    return result << "Probe colour at " << point << ": expected " << expected.name << ", observed "
                  << observed;
}

testing::AssertionResult probeNear(const Picture& picture, WindowPoint point, int radius,
                                   const ColourProbe& expected) {
    for (int y = point.y - radius; y <= point.y + radius; ++y) {
        for (int x = point.x - radius; x <= point.x + radius; ++x) {
            // The bounds come before the lookup, which would throw for the part of the square
            // beyond an edge. Radius 2 about (1, 1) tries -1 to 3 both ways, and the pixels at -1
            // are passed over.
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                expected.matches(picture.at(x, y))) {
                return testing::AssertionSuccess()
                       << "Probe colour within " << radius << " of " << point << ": "
                       << expected.name << " observed at " << WindowPoint{x, y} << ", "
                       << picture.at(x, y);
            }
        }
    }
    // The centre is read here without a bounds test, so a point outside the picture throws
    // std::out_of_range when nothing around it matches.
    return testing::AssertionFailure()
           << "Probe colour within " << radius << " of " << point << ": expected " << expected.name
           << ", observed " << picture.at(point.x, point.y) << " at " << point
           << " and no match around it";
}

int countPixels(const Picture& picture, const ColourProbe& probe) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            count += probe.matches(picture.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

} // namespace testsupport
