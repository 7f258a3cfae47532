// The test's own X connection beside a framework window: opening the window
// puts the framework's X error handler in place, which ends the process on
// any error, and the errors a test expects on its own connection (a window of
// another client that goes during a walk of the window tree) must still be
// only expected.

#include <gtest/gtest.h>

#include "emptyapplication.h"
#include "main/freshprocess.h"
#include "x/xsession.h"

// After GoogleTest, whose names Xlib's macros (None, Bool) would change.
#include <X11/Xlib.h>

namespace {

using namespace testsupport;

TEST(TestConnectionBesideAFrameworkWindow, ExpectedErrorsDoNotEndTheTest) {
    inFreshProcess([] {
        XSession x;
        EmptyApplication application;
        application.openWindow("error handler test", true, 100, 100);
        const ToleratedErrors windowMayHaveGone(x.display());
        XMapWindow(x.display(), None);
        XSync(x.display(), False);
    });
}

} // namespace
