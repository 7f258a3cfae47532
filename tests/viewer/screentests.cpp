// The frame as it reaches the screen, read back from the window itself.

#include "facts/windowprojection.h"
#include "gl/screenwindow.h"
#include "viewerfixture.h"

namespace {

using namespace testsupport;

TEST_F(ViewerTest, EachFrameIsPresentedByItsBufferSwap) {
    XSession x;
    const Window window = placeTestWindowOnScreen(x);
    ASSERT_NE(window, 0u);
    startViewer();

    // Present a black frame first, then draw the viewer's frame: it can only
    // reach the screen through the frame's own swap.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    viewer->swapBuffers();
    glClearColor(1, 1, 1, 1);
    viewer->display();
    finishFrameOnScreen();

    const Picture picture = x.grab(window);
    ASSERT_EQ(picture.width, 400);
    EXPECT_EQ(picture.at(2, 2), (Picture::Colour{255, 255, 255})) << "the white background";
    // On the slab's top, where no axis line runs, whichever driver draws it.
    const WindowPoint onSlab = projectToWindow(-0.9, -0.25, 0.7);
    const Picture::Colour slab = picture.at(onSlab.x, onSlab.y);
    EXPECT_LT(slab.red, slab.green) << "the green slab, left front";
    EXPECT_LT(slab.blue, slab.green);
}

} // namespace
