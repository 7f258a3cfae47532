#pragma once

#include "x/xsession.h"

namespace testsupport {

// Whether the GLX visual of a window, any process's, has a back buffer to
// swap, as the test's own connection reads it.
bool hasBackBuffer(XSession& x, Window window);

} // namespace testsupport
