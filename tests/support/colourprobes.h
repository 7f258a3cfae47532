#pragma once

#include "picture.h"
#include "windowprojection.h"

namespace testsupport {

// Colour probes with a tolerance, so that shading differences between Mesa
// versions (and the coarser channels of a 16-bit screen) do not matter.
bool isWhite(Picture::Colour c);
bool isDark(Picture::Colour c);
bool isReddish(Picture::Colour c);
bool isGreenish(Picture::Colour c);
bool isBluish(Picture::Colour c);

// Whether any pixel within `radius` of (x, y) passes the probe.
bool anyNear(const Picture& picture, WindowPoint point, int radius, bool (*probe)(Picture::Colour));

// How many pixels pass the probe.
int countPixels(const Picture& picture, bool (*probe)(Picture::Colour));

} // namespace testsupport
