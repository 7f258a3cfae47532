// Frames, counted through the DAMAGE extension, and pixels, read back from
// the server.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <thread>

#include "pixelformat.h"
#include "xsession.h"

namespace testsupport {

void XSession::watchFrames(Window window) {
    // The server keeps the damage from here on until drawnSinceLastAsked() takes it out; the
    // session's destructor destroys damage_.
    damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
    XSync(display_, False);
}

bool XSession::drawnSinceLastAsked() {
    // The damage drawn since the last call is taken out and looked at; no
    // event is relied on, so none can be missed.
    const XserverRegion drawn = XFixesCreateRegion(display_, nullptr, 0);
    // With None as the repair region, all the damage moves into `drawn` and the window's own
    // damage is left empty for the next call.
    XDamageSubtract(display_, damage_, None, drawn);
    int rectangles = 0;
    XRectangle* parts = XFixesFetchRegion(display_, drawn, &rectangles);
    XFree(parts);
    XFixesDestroyRegion(display_, drawn);
    // However much was drawn between two calls, the answer is a single yes.
    return rectangles > 0;
}

bool XSession::waitForFrames(int count, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    drawnSinceLastAsked(); // what was drawn before this call does not count
    // Counts the polls that found new drawing, so two frames drawn within one sleep count as one.
    // The deadline is looked at only when a poll finds nothing.
    for (int seen = 0; seen < count;) {
        if (drawnSinceLastAsked()) {
            ++seen;
        } else if (std::chrono::steady_clock::now() > end) {
            return false;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

Picture XSession::grab(Window window) {
    const Geometry geometry = windowGeometry(window);
    return geometry.width == 0 ? Picture{}
                               : grabArea(window, 0, 0, geometry.width, geometry.height);
}

Picture XSession::grabScreen(int x, int y, int width, int height) {
    return grabArea(DefaultRootWindow(display_), x, y, width, height);
}

Picture XSession::grabArea(Window window, int x, int y, int width, int height) {
    XImage* image = nullptr;
    {
        // A window that has gone, or an area reaching outside it, makes XGetImage fail with an X
        // error; that is ignored here and gives an empty picture.
        const ToleratedErrors windowMayHaveGone(display_);
        image = XGetImage(display_, window, x, y, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    }
    Picture picture;
    if (image == nullptr) {
        return picture;
    }
    // The masks come from the image itself, so the channels are found wherever this display's
    // pixels hold them.
    const ChannelMask red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    picture.width = width;
    picture.height = height;
    // Three bytes a pixel, row by row: in a picture 400 wide, column 5 of row 2 starts at (2 * 400
    // + 5) * 3 = 2415.
    picture.rgb.reserve(static_cast<size_t>(width * height * 3));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.rgb.push_back(red.valueIn(pixel));
            picture.rgb.push_back(green.valueIn(pixel));
            picture.rgb.push_back(blue.valueIn(pixel));
        }
    }
    XDestroyImage(image);
    return picture;
}

} // namespace testsupport
