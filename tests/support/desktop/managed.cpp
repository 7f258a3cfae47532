// A desktop with a window manager. It takes each new window on in its own
// time and says so with the window's WM_STATE (ICCCM 4.1.3.1), may put it in
// a frame, places it where the window asks to go, and gives the keyboard
// focus to the window it is asked to activate (_NET_ACTIVE_WINDOW), as a
// taskbar asks. Where the frame is, is read back from the window tree: not
// every window manager states its edges (_NET_FRAME_EXTENTS).

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "desktop.h"

namespace testsupport {

namespace {

class ManagedDesktop : public Desktop {
  public:
    using Desktop::Desktop;

    Geometry place(Window window, int left, int top, std::chrono::milliseconds deadline) override {
        const auto end = std::chrono::steady_clock::now() + deadline;
        waitUntilTakenOn(window, end);
        x_.moveWindow(window, left, top);
        return waitUntilAt(
            window, left, top, [&](const Geometry& at) { return cornersOf(window, at); }, end);
    }

    void focus(Window window, std::chrono::milliseconds deadline) override {
        const auto end = std::chrono::steady_clock::now() + deadline;
        waitUntilTakenOn(window, end);
        // Asked again now and then: a window manager that has only just
        // started has been seen to let a request go by.
        auto asked = std::chrono::steady_clock::now() - askAgain;
        while (!hasFocus(window)) {
            if (std::chrono::steady_clock::now() - asked >= askAgain) {
                askToActivate(window);
                asked = std::chrono::steady_clock::now();
            }
            waitOrThrow(end, "the window manager did not give the window the focus");
        }
    }

  private:
    static constexpr std::chrono::milliseconds askAgain{500};

    void waitUntilTakenOn(Window window, std::chrono::steady_clock::time_point end) {
        while (numbers(window, "WM_STATE").empty()) {
            waitOrThrow(end, "the window manager did not take the window on (no WM_STATE)");
        }
    }

    // Where the window counts as put at a corner, by its gravity (ICCCM
    // 4.1.2.3): north-west, the default, puts the frame's corner there, the
    // frame window's or, where that is larger than the frame shown (with
    // unseen edges to resize it by), the corner of the edges the window
    // manager states; static puts the window itself there.
    std::vector<Corner> cornersOf(Window window, const Geometry& at) {
        std::vector<Corner> corners{{at.x, at.y}, frameCorner(window)};
        if (const std::vector<long> edges = numbers(window, "_NET_FRAME_EXTENTS");
            edges.size() == 4) {
            corners.push_back(
                {at.x - static_cast<int>(edges[0]), at.y - static_cast<int>(edges[2])});
        }
        return corners;
    }

    // The top-left corner of the window's frame: of its ancestor that is a
    // child of the root, or of the window itself when it has no frame.
    Corner frameCorner(Window window) {
        const ToleratedErrors windowMayHaveGone(x_.display());
        Window frame = window;
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(x_.display(), frame, &root, &parent, &children, &count)) {
                break;
            }
            XFree(children);
            if (parent == root || parent == 0) {
                break;
            }
            frame = parent;
        }
        Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(x_.display(), frame, &root, &x, &y, &width, &height, &border, &depth);
        return {x, y};
    }

    void askToActivate(Window window) {
        Display* display = x_.display();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // asked for by the user
        event.xclient.data.l[1] = static_cast<long>(x_.serverTime());
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display, False);
    }

    // The window's property of 32-bit numbers, of whatever type; empty when
    // it has none.
    std::vector<long> numbers(Window window, const char* name) {
        const ToleratedErrors windowMayHaveGone(x_.display());
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(x_.display(), window, XInternAtom(x_.display(), name, False), 0, 16,
                           False, AnyPropertyType, &type, &format, &items, &left, &data);
        std::vector<long> values;
        if (data != nullptr && format == 32) {
            const long* numbers = reinterpret_cast<const long*>(data);
            values.assign(numbers, numbers + items);
        }
        XFree(data);
        return values;
    }

    static void waitOrThrow(std::chrono::steady_clock::time_point end, const char* failure) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error(failure);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

} // namespace

std::unique_ptr<Desktop> managedDesktop(XSession& x) {
    return std::make_unique<ManagedDesktop>(x);
}

} // namespace testsupport
