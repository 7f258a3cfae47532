#pragma once

#include "facts/viewmatrices.h"

namespace testsupport {

// Resets the GL state that the viewer sets, to values that differ from both
// GL's defaults and the viewer's, so that a test sees what the code set.
void resetGlState();

Matrix currentMatrix(unsigned int which); // GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX

int modelViewDepth();

} // namespace testsupport
