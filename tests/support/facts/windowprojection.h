#pragma once

#include "picture/picture.h"

namespace testsupport {

// Where a point of the viewer's world lands in its 400 x 400 window, in
// pixels from the top left, with the scene turned by `turn` degrees about the
// vertical axis: the viewer's camera and projection, computed independently.
WindowPoint projectToWindow(double x, double y, double z, double turn = 0.0);

} // namespace testsupport
