// A bare X server: no window manager. A window goes where it is put, and
// the keyboard focus follows the pointer.

#include <X11/Xlib.h>

#include <stdexcept>

#include "desktop.h"

namespace testsupport {

namespace {

class BareDesktop : public Desktop {
  public:
    using Desktop::Desktop;

    Geometry place(Window window, int left, int top, std::chrono::milliseconds deadline) override {
        const auto end = std::chrono::steady_clock::now() + deadline;
        x_.moveWindow(window, left, top);
        // The window itself goes where it is put.
        const auto itself = [](const Geometry& at) { return std::vector<Corner>{{at.x, at.y}}; };
        return waitUntilAt(window, left, top, itself, end);
    }

    void focus(Window window, std::chrono::milliseconds) override {
        const Geometry geometry = x_.windowGeometry(window);
        x_.movePointer(geometry.x + geometry.width / 2, geometry.y + geometry.height / 2);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_.display(), &focus, &revert);
        // The root as the focus is the pointer's too: keys go below the pointer.
        if (focus != PointerRoot && focus != DefaultRootWindow(x_.display()) && !hasFocus(window)) {
            throw std::runtime_error("the keyboard focus does not follow the pointer on this "
                                     "X server: another client has set it");
        }
    }
};

} // namespace

std::unique_ptr<Desktop> bareDesktop(XSession& x) {
    return std::make_unique<BareDesktop>(x);
}

} // namespace testsupport
