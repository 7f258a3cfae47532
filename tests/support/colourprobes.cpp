/*
 * Classifies single pixels by fixed channel thresholds, and applies such a test to a square of
 * pixels or a whole picture.
 */
#include "colourprobes.h"

namespace testsupport {

bool isWhite(Picture::Colour c) {
    return c.red > 240 && c.green > 240 && c.blue > 240;
}

bool isDark(Picture::Colour c) {
    return c.red < 90 && c.green < 90 && c.blue < 90;
}

bool isReddish(Picture::Colour c) {
    // Red must lead both others by more than 60: 200 against 139 passes, against 140 fails.
    return c.red > c.green + 60 && c.red > c.blue + 60;
}

bool isGreenish(Picture::Colour c) {
    return c.green > c.red + 30 && c.green > c.blue + 30;
}

bool isBluish(Picture::Colour c) {
    return c.blue > c.red + 60 && c.blue > c.green + 60;
}

bool anyNear(const Picture& picture, WindowPoint point, int radius,
             bool (*probe)(Picture::Colour)) {
    // The area is a square: radius 2 covers 25 pixels, radius 0 just the point.
    for (int y = point.y - radius; y <= point.y + radius; ++y) {
        for (int x = point.x - radius; x <= point.x + radius; ++x) {
            // Bounds are checked first, so the probe never reads outside the picture where the
            // square overhangs an edge.
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                probe(picture.at(x, y))) {
                return true;
            }
        }
    }
    return false;
}

int countPixels(const Picture& picture, bool (*probe)(Picture::Colour)) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            count += probe(picture.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

} // namespace testsupport
