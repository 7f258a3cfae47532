#pragma once

#include "xsession.h"

// Where a point of the viewer's world lands in its 400 x 400 window, in
// pixels from the top left, with the scene turned by `turn` degrees about the
// vertical axis: the viewer's camera and projection, computed independently.
struct WindowPoint {
    int x, y;
};
WindowPoint projectToWindow(double x, double y, double z, double turn = 0.0);

// Colour probes with a tolerance, so that shading differences between Mesa
// versions do not matter.
bool isWhite(Picture::Colour c);
bool isDark(Picture::Colour c);
bool isReddish(Picture::Colour c);
bool isGreenish(Picture::Colour c);
bool isBluish(Picture::Colour c);

// Whether any pixel within `radius` of (x, y) passes the probe.
bool anyNear(const Picture& picture, WindowPoint point, int radius, bool (*probe)(Picture::Colour));

// How many pixels pass the probe.
int countPixels(const Picture& picture, bool (*probe)(Picture::Colour));
